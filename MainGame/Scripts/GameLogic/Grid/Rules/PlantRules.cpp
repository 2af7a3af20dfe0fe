#include <array>
#include <cstdint>

#include "MainGame/Scripts/ElementConfig/GrassSeedConfig.h"
#include "MainGame/Scripts/ElementConfig/LianaSeedConfig.h"
#include "MainGame/Scripts/ElementConfig/LotusConfig.h"
#include "MainGame/Scripts/ElementConfig/LotusLeafConfig.h"
#include "MainGame/Scripts/ElementConfig/LotusSeedConfig.h"
#include "MainGame/Scripts/ElementConfig/SproutFlowerConfig.h"
#include "MainGame/Scripts/ElementConfig/SproutGrassConfig.h"
#include "MainGame/Scripts/ElementConfig/SproutLianaConfig.h"
#include "MainGame/Scripts/ElementConfig/SproutLotusConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/GardenSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// treeWood, the wood all plants leave behind, burns by the burnable rule of the fire family.

namespace {

using ET = ElementType;
using GD = GravityDirection;
using namespace GardenSteps;

constexpr int32_t kUpPercent = 70;     // upward growth: straight up below this draw,
constexpr int32_t kUpLeftPercent = 85; // up-left below this, up-right above
constexpr int32_t kLotusLeafSproutPercent = 65; // each side of a sprouting lotus seed gets a leaf
constexpr int32_t kPetalMinLife = 30;    // a blossom's petals live this long at least
constexpr int32_t kPetalLifeSpread = 20; // and up to this many visits more
constexpr int32_t kPetalDelay = 3;       // the petal's second timer (para1)
// A liana branch: its length [kBranchMinLength, + kBranchLengthSpread), the length before its
// own first branch [kBranchMinFork, + kBranchForkSpread) and its branches [0, kBranchMaxBranches).
constexpr int32_t kBranchMinLength = 50;
constexpr int32_t kBranchLengthSpread = 70;
constexpr int32_t kBranchMinFork = 30;
constexpr int32_t kBranchForkSpread = 20;
constexpr int32_t kBranchMaxBranches = 5;

GD AimUpward(int32_t p)
{
    return p < kUpPercent ? GD::Up : p < kUpLeftPercent ? GD::UpLeft : GD::UpRight;
}

// --- seeds ---------------------------------------------------------------------------------

enum class SeedTouch { Nothing, Fire, Ground };

// grassSeed, flowerSeed, lianaSeed: they count down their sprout timer while touching ash or soil.
template <class Config, ET Sprout, PaletteView JobPalettes::*SproutPalette>
void SeedRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    SeedTouch touch = SeedTouch::Nothing;
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.Cell(n).isFire) {
            touch = SeedTouch::Fire;
            return true;
        }
        const ET kind = ctx.KindAt(n);
        if (kind == ET::ash || kind == ET::soil) {
            touch = SeedTouch::Ground;
            return true;
        }
        return false;
    });
    if (touch == SeedTouch::Fire) {
        return RetypeVisited(ctx, ET::treeWood, self.color);
    }
    if (touch == SeedTouch::Ground) {
        VisitContext::CountDown(self.para2);
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            return RetypeVisited(ctx, Sprout, (ctx.Job().*SproutPalette)[0]);
        }
    }
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    if (ctx.FallStep(&BaseElement::para0, Config::MinDelayFall, Config::MaxDelayFall)) {
        return ctx.EndVisit();
    }
    ctx.SlideStep(&BaseElement::para1, GrassSeedConfig::DelayMoveDiagonal);
    ctx.EndVisit();
}

// A lotus seed rests on ground when the cell below is off the board, or is Solid or Powder and
// not part of a water hyacinth.
bool RestsOnGround(const VisitContext& ctx)
{
    const int32_t down = ctx.Neighbour(GD::Down);
    if (down == VisitContext::kOffBoard) {
        return true;
    }
    const SubstanceState state = StateAt(ctx, down);
    const ET kind = ctx.KindAt(down);
    const bool hyacinth = kind == ET::hyacinthSeed || kind == ET::sproutHyacinth || kind == ET::hyacinth;
    return (state == SubstanceState::Solid || state == SubstanceState::Powder) && !hyacinth;
}

void LotusSeedRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    SeedTouch touch = SeedTouch::Nothing;
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.Cell(n).isFire) {
            touch = SeedTouch::Fire;
            return true;
        }
        if (ctx.KindAt(n) == ET::water) {
            touch = SeedTouch::Ground;
            return true;
        }
        return false;
    });
    if (touch == SeedTouch::Fire) {
        return RetypeVisited(ctx, ET::treeWood, self.color);
    }
    if (touch == SeedTouch::Ground && RestsOnGround(ctx)) {
        VisitContext::CountDown(self.para2);
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            // One flower sprout here, and a leaf sprout up-left and up-right, each by chance.
            const Color32 green = palettes.Color32SproutLotus[0];
            self.SetBaseInfo(ET::sproutLotus, green);
            self.para3 = 1;
            ctx.StoreVisited();
            for (const GD side : {GD::UpLeft, GD::UpRight}) {
                if (ctx.DrawPercent() >= kLotusLeafSproutPercent) {
                    continue;
                }
                const int32_t n = ctx.Neighbour(side);
                if (n != VisitContext::kOffBoard && StateAt(ctx, n) != SubstanceState::Solid) {
                    RetypeCell(ctx, n, ET::sproutLotus, green).para3 = 0;
                    ctx.StoreNeighbour();
                }
            }
            return ctx.EndVisit();
        }
    }
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    if (ctx.FallStep<LotusSeedConfig>()) {
        return ctx.EndVisit();
    }
    ctx.SlideStep<LotusSeedConfig>();
    ctx.EndVisit();
}

// --- sprouts -------------------------------------------------------------------------------

// Counts the grow timer down; true when it ran out (the rule goes on).
bool GrowDue(VisitContext& ctx)
{
    VisitContext::CountDown(ctx.visited.para0);
    ctx.StoreVisited();
    return ctx.visited.para0 <= 0;
}

void SproutGrassRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const PaletteView& grass = ctx.Job().Color32Grass;
    if (CatchFire(ctx) || !GrowDue(ctx)) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, SproutGrassConfig::MinDelayGrow, SproutGrassConfig::MaxDelayGrow);
    self.para1 -= 1;
    ctx.StoreVisited();
    if (self.para1 <= 0) {
        return RetypeVisited(ctx, ET::treeWood, grass[1]);
    }
    // A blocked move still uses up the step.
    const int32_t n = ctx.Neighbour(AimUpward(ctx.DrawPercent()));
    if (n != VisitContext::kOffBoard && IsLiquidOrGas(ctx, n)) {
        GrowMove(ctx, n, grass[1]);
    }
    ctx.EndVisit();
}

void SproutFlowerRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    if (CatchFire(ctx) || !GrowDue(ctx)) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, SproutFlowerConfig::MinDelayGrow, SproutFlowerConfig::MaxDelayGrow);
    ctx.StoreVisited();
    if (self.para1 <= 0) {
        // The blossom: seven petals around it, none below-right (ring index 7).
        const Color32 bloom = palettes.Color32Flower[2 + ctx.DrawInt(0, 4)];
        RetypeVisited(ctx, ET::treeWood, bloom);
        for (int32_t k = 0; k < 7; ++k) {
            ctx.VisitRandom.DrawInt(0, 1); // one word passes unused
            const int32_t n = ctx.RingNeighbour(k);
            if (n == VisitContext::kOffBoard) {
                continue;
            }
            BaseElement& petal = RetypeCell(ctx, n, ET::petal, bloom);
            petal.para0 = kPetalMinLife + ctx.DrawInt(0, kPetalLifeSpread);
            petal.para1 = kPetalDelay;
            ctx.StoreNeighbour();
        }
        return ctx.EndVisit();
    }
    self.para1 -= 1;
    ctx.StoreVisited();
    const int32_t n = ctx.Neighbour(AimUpward(ctx.DrawPercent()));
    if (n != VisitContext::kOffBoard && (IsLiquidOrGas(ctx, n) || ctx.KindAt(n) == ET::treeWood)) {
        GrowMove(ctx, n, palettes.Color32Grass[1]);
    }
    ctx.EndVisit();
}

void PetalRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    if (CatchFire(ctx) || !GrowDue(ctx)) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, SproutFlowerConfig::MinDelayGrow, SproutFlowerConfig::MaxDelayGrow);
    ctx.StoreVisited();
    if (self.para1 <= 0) {
        return RetypeVisited(ctx, ET::treeWood, self.color);
    }
    const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
    if (n != VisitContext::kOffBoard && (IsLiquidOrGas(ctx, n) || ctx.KindAt(n) == ET::treeWood)) {
        self.para1 -= 1;
        GrowMove(ctx, n, self.color);
    }
    ctx.EndVisit();
}

// Aimed direction by lean (columns) and percent band (rows 0–39, 40–59, 60–79, 80–89, 90–99).
constexpr std::array<std::array<GD, 5>, 3> kLianaAim = {{
    {GD::Up, GD::UpLeft, GD::UpRight, GD::Left, GD::Right},
    {GD::UpLeft, GD::Left, GD::Up, GD::UpRight, GD::DownLeft},
    {GD::UpRight, GD::Up, GD::Right, GD::UpLeft, GD::DownRight},
}};

GD LianaAim(int32_t lean, int32_t p)
{
    // A lean that no branch gave (left over from an earlier kind) grows as lean 0.
    const auto column = static_cast<size_t>(lean >= 0 && lean <= 2 ? lean : 0);
    const size_t band = p < 40 ? 0 : p < 60 ? 1 : p < 80 ? 2 : p < 90 ? 3 : 4;
    return kLianaAim[column][band];
}

void SproutLianaRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const PaletteView& liana = ctx.Job().Color32Liana;
    if (CatchFire(ctx) || !GrowDue(ctx)) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, SproutLianaConfig::MinDelayGrow, SproutLianaConfig::MaxDelayGrow);
    self.para1 -= 1;
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para1 <= 0) {
        return RetypeVisited(ctx, ET::treeWood, liana[1]);
    }
    const int32_t n = ctx.Neighbour(LianaAim(self.para4, ctx.DrawPercent()));
    if (n == VisitContext::kOffBoard || !IsLiquidOrGas(ctx, n)) {
        return ctx.EndVisit();
    }
    if (self.para2 > 0 || self.para3 <= 0) {
        GrowMove(ctx, n, liana[1]);
        return ctx.EndVisit();
    }
    // A branch: it starts at the sprout's old place while the sprout goes on from n.
    self.para3 -= 1;
    ctx.ReArm(self.para2, SproutLianaConfig::MinLenghSpawnBranch, SproutLianaConfig::MaxLenghSpawnBranch);
    BaseElement& branch = RetypeCell(ctx, n, ET::sproutLiana, liana[0]);
    branch.para4 = ctx.DrawInt(0, 3);
    branch.para1 = kBranchMinLength + ctx.DrawInt(0, kBranchLengthSpread);
    branch.para2 = kBranchMinFork + ctx.DrawInt(0, kBranchForkSpread);
    branch.para3 = ctx.DrawInt(0, kBranchMaxBranches);
    ctx.StoreNeighbour();
    ctx.SwapWithNeighbour(n);
    ctx.EndVisit();
}

void SproutLotusRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const PaletteView& green = ctx.Job().Color32SproutLotus;
    if (CatchFire(ctx) || !GrowDue(ctx)) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, SproutLotusConfig::MinDelayGrow, SproutLotusConfig::MaxDelayGrow);
    ctx.StoreVisited();
    if (self.para1 <= 0) {
        if (self.para3 == 1) {
            RetypeVisited(ctx, ET::lotus, green[0]);
        } else if (self.para3 == 0) {
            RetypeVisited(ctx, ET::lotusLeaf, green[0]);
        }
        return ctx.EndVisit();
    }
    const int32_t n = ctx.Neighbour(AimUpward(ctx.DrawPercent()));
    if (n == VisitContext::kOffBoard) {
        return ctx.EndVisit();
    }
    // Only the steps above the water count.
    const SubstanceState state = StateAt(ctx, n);
    if (state == SubstanceState::Liquid || ctx.KindAt(n) == ET::treeWood) {
        GrowMove(ctx, n, green[1]);
    } else if (state == SubstanceState::Gas) {
        self.para1 -= 1;
        GrowMove(ctx, n, green[1]);
    }
    ctx.EndVisit();
}

// --- lotus flower and leaf -----------------------------------------------------------------

// Row k of a picture occupies width(k) consecutive palette entries, rows in order from row 0.
struct LotusRows {
    int32_t count;
    std::array<int32_t, 9> width;
    std::array<int32_t, 9> centre;

    static constexpr LotusRows Of(std::array<int32_t, 9> widths, int32_t count)
    {
        LotusRows rows{count, widths, {}};
        int32_t start = 0;
        for (int32_t k = 0; k < count; ++k) {
            rows.centre[static_cast<size_t>(k)] = start + widths[static_cast<size_t>(k)] / 2;
            start += widths[static_cast<size_t>(k)];
        }
        return rows;
    }
    // A row number outside the record's rows has width 0 and centre 0.
    constexpr int32_t Width(int32_t row) const { return row >= 0 && row < count ? width[static_cast<size_t>(row)] : 0; }
    constexpr int32_t Centre(int32_t row) const { return row >= 0 && row < count ? centre[static_cast<size_t>(row)] : 0; }
};

constexpr LotusRows kFlowerRows = LotusRows::Of(
    {LotusConfig::FlowerWidthLayer0, LotusConfig::FlowerWidthLayer1, LotusConfig::FlowerWidthLayer2,
        LotusConfig::FlowerWidthLayer3, LotusConfig::FlowerWidthLayer4, LotusConfig::FlowerWidthLayer5,
        LotusConfig::FlowerWidthLayer6, LotusConfig::FlowerWidthLayer7, LotusConfig::FlowerWidthLayer8},
    LotusConfig::MaxLayer);
constexpr LotusRows kLeafRows = LotusRows::Of(
    {LotusLeafConfig::FlowerWidthLayer0, LotusLeafConfig::FlowerWidthLayer1, LotusLeafConfig::FlowerWidthLayer2, 0, 0,
        0, 0, 0, 0},
    LotusLeafConfig::MaxLayer);

static_assert(kFlowerRows.Centre(0) == 2 && kFlowerRows.Centre(7) == 92 && kFlowerRows.Centre(8) == 98);
static_assert(kLeafRows.Centre(0) == 7 && kLeafRows.Centre(1) == 25 && kLeafRows.Centre(2) == 41);

// The flower grows through water, gas and plant wood; the leaf only through water and gas.
template <bool Flower>
bool LotusFree(const VisitContext& ctx, int32_t n)
{
    if (n == VisitContext::kOffBoard) {
        return false;
    }
    return IsLiquidOrGas(ctx, n) || (Flower && ctx.KindAt(n) == ET::treeWood);
}

template <class Config, bool Flower>
void LotusPartRule(VisitContext& ctx)
{
    constexpr const LotusRows& rows = Flower ? kFlowerRows : kLeafRows;
    // The flower draws rows 0 to 7; the leaf all three of its rows.
    constexpr int32_t kLastRowEnd = Flower ? Config::MaxLayer - 1 : Config::MaxLayer;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();

    VisitContext::CountDown(self.para0);
    ctx.StoreVisited();
    if (CatchFire(ctx) || self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, Config::MinDelayGrow, Config::MaxDelayGrow);
    ctx.StoreVisited();

    const int32_t width = rows.Width(self.para1);
    const int32_t centre = rows.Centre(self.para1);
    if (self.para2 <= 0) {
        self.color = Entry(palettes.Color32Lotus, centre);
        self.para2 += 1;
        ctx.StoreVisited();
    } else if (self.para2 < width) {
        // The row grows outward from its centre by one cell on each side.
        const int32_t k = (self.para2 + 2) / 2;
        const int32_t sides[2] = {ctx.IndexAt(ctx.X() - k, ctx.Y()), ctx.IndexAt(ctx.X() + k, ctx.Y())};
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t n = sides[side];
            if (!LotusFree<Flower>(ctx, n)) {
                continue;
            }
            const Color32 colour = Flower ? Entry(palettes.Color32Lotus, side == 0 ? centre - k : centre + k)
                                          : palettes.Color32LotusLeaf[0];
            RetypeCell(ctx, n, ET::treeWood, colour);
            ctx.StoreNeighbour();
        }
        self.para2 += 2;
        ctx.StoreVisited();
    }
    if (self.para2 < width) {
        return ctx.EndVisit();
    }

    // The row is complete: the tip moves up a row and leaves a copy of itself below.
    const int32_t up = ctx.Neighbour(GD::Up);
    if (!LotusFree<Flower>(ctx, up)) {
        return ctx.EndVisit();
    }
    self.para2 = 0;
    self.para1 += 1;
    if (self.para1 < kLastRowEnd) {
        BaseElement& tip = ctx.ReadNeighbour(up);
        const int32_t tx = tip.x;
        const int32_t ty = tip.y;
        tip = self;
        tip.SetPosMatrix(tx, ty);
        ctx.StoreNeighbour();
    } else {
        RetypeVisited(ctx, ET::treeWood, self.color);
    }
    ctx.EndVisit();
}

} // namespace

void RegisterPlantRules(RuleTable& table)
{
    table.Set(ET::grassSeed, SeedRule<GrassSeedConfig, ET::sproutGrass, &JobPalettes::Color32Grass>);
    table.Set(ET::flowerSeed, SeedRule<GrassSeedConfig, ET::sproutFlower, &JobPalettes::Color32Flower>);
    table.Set(ET::lianaSeed, SeedRule<LianaSeedConfig, ET::sproutLiana, &JobPalettes::Color32Liana>);
    table.Set(ET::lotusSeed, LotusSeedRule);
    table.Set(ET::sproutGrass, SproutGrassRule);
    table.Set(ET::sproutFlower, SproutFlowerRule);
    table.Set(ET::petal, PetalRule);
    table.Set(ET::sproutLiana, SproutLianaRule);
    table.Set(ET::sproutLotus, SproutLotusRule);
    table.Set(ET::lotus, LotusPartRule<LotusConfig, true>);
    table.Set(ET::lotusLeaf, LotusPartRule<LotusLeafConfig, false>);
}
