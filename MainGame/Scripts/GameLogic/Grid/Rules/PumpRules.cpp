/*
 * Drives the pumps, which turn neighbouring cells into their product whenever a delay runs out,
 * and the lightning that one of them sets off. The matter pumps share one template and differ only
 * in its arguments; registration binds each pump type to its own instantiation. Lightning passes
 * through the board in stages: the pump plants seeds, a seed on its own visit draws a bolt and may
 * plant branch seeds, and the bolt cells fade to air. What a cell must remember between visits
 * lives in its para fields, so a changed timer has to be stored before the visit ends.
 */
#include <array>
#include <cstdint>

#include "MainGame/Scripts/ElementConfig/PumpAcidConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpFireConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpFireworkPowderConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpFlameConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpGunpowderConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpLavaConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpMethaneConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpNeonConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpPetrolConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpSandConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpSnowConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpSoilConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpThunderConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpWaterConfig.h"
#include "MainGame/Scripts/ElementConfig/ThunderPointConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;
using SS = SubstanceState;

// --- pumps of matter ----------------------------------------------------------------------

// Which neighbours a pump fills.
enum class Fills { Gas, LiquidOrGas, AirOnly };

// How a pump colours its product.
enum class Shade { Drawn, First, LavaPair };

// Two of the modes go by substance state, but AirOnly goes by element type and so leaves other
// gases alone. LiquidOrGas lets a pump push its product into a pool, where a Gas pump with liquid
// all round it would fill nothing.
bool PumpFills(Fills fills, const BaseElement& cell)
{
    switch (fills) {
    case Fills::Gas:
        return cell.substanceState == SS::Gas;
    case Fills::LiquidOrGas:
        return cell.substanceState == SS::Gas || cell.substanceState == SS::Liquid;
    case Fills::AirOnly:
        return cell.elementType == ET::air;
    }
    // Reached only for a value outside the enum; such a pump fills nothing.
    return false;
}

// Counts down para0 and, when it runs out, fills all the fitting ring neighbours in one go.
// Product, palette and modes are template arguments, so each pump becomes a plain function that
// the rule table can hold.
template <class Config, ET Product, PaletteView JobPalettes::*Palette, Fills kFills, Shade kShade>
void PumpRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // While the pump waits only the timer has changed, so para0 alone is written back.
    if (!VisitContext::CountDown(self.para0)) {
        ctx.StoreVisitedPara(&BaseElement::para0);
        return ctx.EndVisit();
    }
    // The next delay is drawn before any colour; swapping the two would hand the same draws to
    // different uses.
    self.para0 = ctx.DrawInt(Config::MinDelaySpawn, Config::MaxDelaySpawn);
    const PaletteView& palette = ctx.Job().*Palette;
    const int32_t rdNumber = ctx.Job().rdNumber;
    // The callback returns false even after filling a cell, which keeps the scan going: with three
    // gas cells in the ring, one firing makes three products.
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (!PumpFills(kFills, ctx.Cell(n))) {
            return false;
        }
        Color32 colour;
        if constexpr (kShade == Shade::Drawn) {
            colour = ctx.DrawColour(palette);
        } else if constexpr (kShade == Shade::LavaPair) {
            // The upper bound is exclusive, so this picks entry 0 or 1.
            colour = palette[ctx.DrawInt(0, 2)];
        } else {
            colour = palette[0];
        }
        BaseElement& product = ctx.ReadNeighbour(n);
        product.rdSeed = rdNumber; // before the re-type, whose reset is seeded with it
        product.SetBaseInfo(Product, colour);
        ctx.StoreNeighbour();
        return false;
    });
    ctx.StoreVisited();
    ctx.EndVisit();
}

// --- lightning pump -----------------------------------------------------------------------

constexpr int32_t kPercentSeedBolt = 2; // a draw of 2 or less

// Keeps time as PumpRule does, but gives each neighbour its own small chance, so one firing may
// plant no seed or several.
void PumpThunderRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    if (!VisitContext::CountDown(self.para0)) {
        ctx.StoreVisitedPara(&BaseElement::para0);
        return ctx.EndVisit();
    }
    self.para0 = ctx.DrawInt(PumpThunderConfig::MinDelaySpawn, PumpThunderConfig::MaxDelaySpawn);
    // The seed wears the first air colour, so it does not stand out before its bolt is drawn.
    const Color32 unseen = ctx.Job().Color32Air[0];
    // One draw per ring neighbour, on the board or not.
    for (int32_t k = 0; k < 8; ++k) {
        // Drawn ahead of the tests, so a firing uses eight percent draws wherever the pump stands;
        // skipping it for cells off the board would shift the draws that follow.
        const int32_t p = ctx.DrawPercent();
        const int32_t n = ctx.RingNeighbour(k);
        // A draw of 2 passes and 3 does not. The off-board test must come before Cell(n), which
        // needs a real index.
        if (p > kPercentSeedBolt || n == VisitContext::kOffBoard || ctx.Cell(n).substanceState != SS::Gas) {
            continue;
        }
        BaseElement& seed = ctx.ReadNeighbour(n);
        seed.rdSeed = ctx.Job().rdNumber;
        seed.SetBaseInfo(ET::thunderPoint, unseen);
        ctx.StoreNeighbour();
    }
    ctx.StoreVisited();
    ctx.EndVisit();
}

// --- lightning seed -----------------------------------------------------------------------

constexpr int32_t kDirections = 8;

// The step taken for a draw p, by bolt direction (straight on, the two next to it, the two at
// right angles).
constexpr std::array<std::array<GD, 5>, kDirections> kDeviations{{
    {GD::Left, GD::UpLeft, GD::DownLeft, GD::Down, GD::Up},
    {GD::Right, GD::UpRight, GD::DownRight, GD::Down, GD::Up},
    {GD::Up, GD::UpLeft, GD::UpRight, GD::Left, GD::Right},
    {GD::Down, GD::DownLeft, GD::DownRight, GD::Left, GD::Right},
    {GD::UpLeft, GD::Up, GD::Left, GD::DownLeft, GD::UpRight},
    {GD::UpRight, GD::Up, GD::Right, GD::DownRight, GD::UpLeft},
    {GD::DownLeft, GD::Down, GD::Left, GD::UpLeft, GD::DownRight},
    {GD::DownRight, GD::Down, GD::Right, GD::UpRight, GD::DownLeft},
}};

// The two directions a branch may take, by the bolt's direction.
constexpr std::array<std::array<GD, 2>, kDirections> kBranchDirections{{
    {GD::UpLeft, GD::DownLeft},
    {GD::UpRight, GD::DownRight},
    {GD::UpRight, GD::UpLeft},
    {GD::DownLeft, GD::DownRight},
    {GD::Up, GD::Left},
    {GD::Up, GD::Right},
    {GD::Down, GD::Left},
    {GD::Down, GD::Right},
}};

// Maps a percent draw to one of the five steps in the direction's row. The thresholds are
// cumulative and must not decrease from Deviation1 to Deviation4. For a bolt going Up, a draw of
// at least Deviation1 but below Deviation2 steps UpLeft. The direction must already be 0 to 7, as
// it is not checked here.
GD DeviatedStep(int32_t direction, int32_t p)
{
    using C = ThunderPointConfig;
    const auto& row = kDeviations[static_cast<size_t>(direction)];
    if (p < C::Deviation1) return row[0];
    if (p < C::Deviation2) return row[1];
    if (p < C::Deviation3) return row[2];
    if (p < C::Deviation4) return row[3];
    return row[4];
}

// Overwrites cell n without looking at what it held; whether the bolt may go there is left to the
// caller.
void MakeBolt(VisitContext& ctx, int32_t n)
{
    BaseElement& cell = ctx.ReadNeighbour(n);
    cell.SetBaseInfo(ET::thunder, ctx.Job().Color32Thunder[0]);
    ctx.StoreNeighbour();
}

// Turns cell n into a seed that fires on its own visit. Its direction is set here, so it skips the
// search for a free neighbour, and its branch count of 0 keeps branches from branching again.
void MakeBranchSeed(VisitContext& ctx, int32_t n, int32_t direction)
{
    using C = ThunderPointConfig;
    BaseElement& seed = ctx.ReadNeighbour(n);
    seed.SetBaseInfo(ET::thunderPoint, ctx.Job().Color32Thunder[0]);
    // The para fields are written after SetBaseInfo, because the re-type resets the cell.
    seed.para0 = ctx.DrawInt(C::MinLengthBranch, C::MaxLengthBranch);
    seed.para1 = 0;
    const auto& pair = kBranchDirections[static_cast<size_t>(direction)];
    // For a bolt going Left, a draw below 50 sends the branch UpLeft and any other draw sends it
    // DownLeft.
    seed.para7 = static_cast<int32_t>(ctx.DrawPercent() < 50 ? pair[0] : pair[1]);
    ctx.StoreNeighbour();
}

// Neon and nitrogen are refused before the gas test, so they stop a bolt whatever their state.
// Existing bolt cells are accepted, which lets a bolt cross another or step back over its own
// path.
bool BoltEnters(const BaseElement& cell)
{
    if (cell.elementType == ET::neon || cell.elementType == ET::Nitrogen) {
        return false;
    }
    return cell.substanceState == SS::Gas || cell.elementType == ET::thunder;
}

// para0 bolt length, para1 branches, para2 … para4 branch steps, para7 direction (−1 unset).
void ThunderPointRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // A negative direction means the seed was planted without one. The eight random picks may
    // repeat, so a seed with a single gas neighbour can miss it and stay without a direction.
    if (self.para7 < 0) {
        for (int32_t attempt = 0; attempt < kDirections; ++attempt) {
            const int32_t k = ctx.DrawInt(0, kDirections);
            const int32_t n = ctx.Neighbour(static_cast<GD>(k));
            if (n != VisitContext::kOffBoard && ctx.Cell(n).substanceState == SS::Gas) {
                self.para7 = k;
                ctx.StoreVisited();
                break;
            }
        }
    }
    // A direction outside the table (none found, or a loaded value) and a first cell off the
    // board (a branch seed on the edge) both leave the seed without a bolt.
    const int32_t direction = self.para7;
    // The range check comes first because the direction also indexes the deviation and branch
    // tables further down.
    const int32_t first = direction >= 0 && direction < kDirections
        ? ctx.Neighbour(static_cast<GD>(direction))
        : VisitContext::kOffBoard;
    if (first != VisitContext::kOffBoard) {
        MakeBolt(ctx, first);
        const BaseElement& start = ctx.Cell(first);
        // The walk keeps its own coordinates, since Neighbour works from the visited cell and the
        // bolt soon leaves that ring.
        int32_t cx = start.x;
        int32_t cy = start.y;
        const Vector2Int* offsets = ctx.Job().nearbyIndexs;
        // The first cell is already made, so para0 counts the further steps: with para0 = 3 a
        // clear path gives four bolt cells. A blocked step ends the bolt; no other direction is
        // tried.
        for (int32_t s = 0; s < self.para0; ++s) {
            // Each step deviates from the original direction and not from the last step, so turns
            // do not add up and the bolt keeps its general heading.
            const Vector2Int offset = offsets[static_cast<int32_t>(DeviatedStep(direction, ctx.DrawPercent()))];
            const int32_t next = ctx.IndexAt(cx + offset.x, cy + offset.y);
            if (next == VisitContext::kOffBoard || !BoltEnters(ctx.Cell(next))) {
                break;
            }
            MakeBolt(ctx, next);
            cx += offset.x;
            cy += offset.y;
            // A branch whose step lies beyond the point where the bolt stopped does not appear.
            // The seed replaces the bolt cell just made at next, and if two branch steps are equal
            // the later seed overwrites the earlier one.
            if (self.para1 >= 1 && s == self.para2) {
                MakeBranchSeed(ctx, next, direction);
            }
            if (self.para1 >= 2 && s == self.para3) {
                MakeBranchSeed(ctx, next, direction);
            }
            if (self.para1 >= 3 && s == self.para4) {
                MakeBranchSeed(ctx, next, direction);
            }
        }
    }
    // The seed is spent after one visit, with or without a bolt.
    self.SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
    ctx.StoreVisited();
    ctx.EndVisit();
}

// --- bolt cell ----------------------------------------------------------------------------

// para0 first glow, para1 second glow.
void ThunderRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const PaletteView& glow = ctx.Job().Color32Thunder;
    // One timer runs at a time. With para0 = 2 and para1 = 3 the colour becomes entry 1 on the
    // second visit and entry 2 on the fifth, and the cell turns to air on the sixth.
    if (self.para0 >= 1) {
        self.para0 -= 1;
        if (self.para0 == 0) {
            self.color = glow[1];
        }
    } else if (self.para1 >= 1) {
        self.para1 -= 1;
        if (self.para1 == 0) {
            self.color = glow[2];
        }
    } else {
        self.SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
    }
    ctx.StoreVisited();
    ctx.EndVisit();
}

template <class Config, ET Product, PaletteView JobPalettes::*Palette, Fills kFills, Shade kShade>
constexpr RuleFn kPump = PumpRule<Config, Product, Palette, kFills, kShade>;

} // namespace

// The seed and the bolt cell are registered beside the pumps because the lightning pump depends on
// both: their rules make a seed fire and a bolt fade. A further matter pump takes one line, with a
// config that offers MinDelaySpawn and MaxDelaySpawn.
void RegisterPumpRules(RuleTable& table)
{
    using P = JobPalettes;
    table.Set(ET::pumpWater, kPump<PumpWaterConfig, ET::water, &P::Color32Water, Fills::Gas, Shade::Drawn>);
    table.Set(ET::pumpFire, kPump<PumpFireConfig, ET::fire, &P::Color32Fire, Fills::Gas, Shade::Drawn>);
    table.Set(ET::pumpAcid, kPump<PumpAcidConfig, ET::acid, &P::Color32Acid, Fills::Gas, Shade::First>);
    table.Set(ET::pumpSand, kPump<PumpSandConfig, ET::sand, &P::Color32Sand, Fills::LiquidOrGas, Shade::Drawn>);
    table.Set(ET::pumpSnow, kPump<PumpSnowConfig, ET::snow, &P::Color32Snow, Fills::Gas, Shade::Drawn>);
    table.Set(ET::pumpGunpowder,
        kPump<PumpGunpowderConfig, ET::gunpowder, &P::Color32Gunpowder, Fills::LiquidOrGas, Shade::Drawn>);
    table.Set(ET::pumpPetrol, kPump<PumpPetrolConfig, ET::petrol, &P::Color32Petrol, Fills::Gas, Shade::First>);
    table.Set(ET::pumpMethane, kPump<PumpMethaneConfig, ET::methane, &P::Color32Methane, Fills::Gas, Shade::First>);
    table.Set(ET::pumpSoil, kPump<PumpSoilConfig, ET::soil, &P::Color32Soil, Fills::LiquidOrGas, Shade::First>);
    table.Set(ET::pumpLava, kPump<PumpLavaConfig, ET::lava, &P::Color32Lava, Fills::LiquidOrGas, Shade::LavaPair>);
    table.Set(ET::pumpFireworkPowder, kPump<PumpFireworkPowderConfig, ET::fireworkPowder, &P::Color32FireworkPowder,
                                          Fills::LiquidOrGas, Shade::Drawn>);
    // Neon goes into air alone, so its pump does not use up other gases around it.
    table.Set(ET::pumpNeon, kPump<PumpNeonConfig, ET::neon, &P::Color32Neon, Fills::AirOnly, Shade::First>);
    table.Set(ET::pumpFlame, kPump<PumpFlameConfig, ET::flame, &P::Color32Flame, Fills::Gas, Shade::Drawn>);
    table.Set(ET::pumpThunder, PumpThunderRule);
    table.Set(ET::thunderPoint, ThunderPointRule);
    table.Set(ET::thunder, ThunderRule);
}
