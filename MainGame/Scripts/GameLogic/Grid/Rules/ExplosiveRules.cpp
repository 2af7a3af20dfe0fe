#include <cstdint>

#include "MainGame/Scripts/ElementConfig/AntimatterConfig.h"
#include "MainGame/Scripts/ElementConfig/BombConfig.h"
#include "MainGame/Scripts/ElementConfig/GrenadeConfig.h"
#include "MainGame/Scripts/ElementConfig/MeteorConfig.h"
#include "MainGame/Scripts/ElementConfig/NuclearBombConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;

constexpr int32_t kBlastSparkMinLife = 30;    // visits a blast's spark lives, at least
constexpr int32_t kBlastSparkLifeSpread = 30; // and up to this many more
constexpr int32_t kBombSparkPerMille = 15;    // blasted cells that become sparks, not fire
constexpr int32_t kGrenadeSparkPerMille = 25;
constexpr int32_t kMeteorSparkPerMille = 25;
constexpr int32_t kMeteorSoilPercent = 30;     // impact cells left as soil
constexpr int32_t kMeteorScorchedPercent = 60; // ... or, up to this draw, as scorched soil
constexpr int32_t kNuclearAshMarkPercent = 5;  // flashed powders and solids that leave ash
constexpr int32_t kFlashSparkPerMille = 5;     // an ash-marked flash cell that becomes a spark
constexpr int32_t kFlashSparkMinLife = 50;
constexpr int32_t kFlashSparkLifeSpread = 20;

// Blasts and the meteor's trail never change these.
bool IsProtected(ET kind)
{
    return kind == ET::diamond || kind == ET::metal || kind == ET::bomb || kind == ET::meteor;
}

// The visited cell gives up its slot and turns into air (its blast follows).
void VanishIntoAir(VisitContext& ctx)
{
    ctx.FreeObjectSlot(ctx.visited.para1);
    ctx.visited.SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
    ctx.StoreVisited();
}

// Cell n becomes a spark with a short life of `minLife` + [0, `lifeSpread`) visits.
void MakeSpark(VisitContext& ctx, int32_t n, int32_t minLife, int32_t lifeSpread)
{
    BaseElement& spark = ctx.ReadNeighbour(n);
    spark.SetBaseInfo(ET::spark, ctx.Job().Color32Spark[0]);
    spark.para1 = minLife + ctx.DrawInt(0, lifeSpread);
    ctx.StoreNeighbour();
}

// A blasted cell: a spark when the per-thousand draw is below `sparkPerMille`, else fire.
void BlastToFire(VisitContext& ctx, int32_t n, int32_t sparkPerMille)
{
    if (ctx.DrawInt(0, 1000) < sparkPerMille) {
        MakeSpark(ctx, n, kBlastSparkMinLife, kBlastSparkLifeSpread);
    } else {
        ctx.RetypeNeighbour(n, ET::fire, ctx.Job().Color32Fire);
    }
}

// Every cell at (dx, dy) around the visit position, dx outer and dy inner, on the board, not
// protected and with dx² + dy² below rangeX × rangeY.
template <class F>
void BlastOval(VisitContext& ctx, int32_t rangeX, int32_t rangeY, F&& blast)
{
    const int32_t limit = rangeX * rangeY;
    for (int32_t dx = -rangeX; dx <= rangeX; ++dx) {
        for (int32_t dy = -rangeY; dy <= rangeY; ++dy) {
            if (dx * dx + dy * dy >= limit) {
                continue;
            }
            const int32_t n = ctx.IndexAt(ctx.X() + dx, ctx.Y() + dy);
            if (n != VisitContext::kOffBoard && !IsProtected(ctx.KindAt(n))) {
                blast(n);
            }
        }
    }
}

// The slot follows its cell to n, then the two exchange places.
void MoveWithSlot(VisitContext& ctx, int32_t n)
{
    const BaseElement& target = ctx.Cell(n);
    ctx.MoveObjectSlot(ctx.visited.para1, target.x, target.y);
    ctx.SwapWithNeighbour(n);
}

// --- blackHole, tnt ------------------------------------------------------------------------

void BlackHoleRule(VisitContext& ctx)
{
    ctx.ScanRing([&](int32_t n, int32_t) {
        const ET kind = ctx.KindAt(n);
        if (kind == ET::air || kind == ET::blackHole) {
            return false;
        }
        BaseElement& eaten = ctx.ReadNeighbour(n);
        if (IsSlotKind(kind)) {
            ctx.FreeObjectSlot(eaten.para1);
        }
        eaten.SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
        ctx.StoreNeighbour();
        return false;
    });
    ctx.EndVisit();
}

void TntRule(VisitContext& ctx)
{
    bool lit = false;
    ctx.ScanRing([&](int32_t n, int32_t) {
        lit = ctx.Cell(n).isFire;
        return lit;
    });
    if (lit) {
        ctx.visited.SetBaseInfo(ET::spark, ctx.Job().Color32Spark[0]);
        ctx.StoreVisited();
    }
    ctx.EndVisit();
}

// --- bomb ----------------------------------------------------------------------------------

// Liquids, gases, ash and snow let a bomb through; anything else under it sets it off.
bool BombFallsInto(const BaseElement& cell)
{
    if (cell.substanceState == SubstanceState::Solid || cell.elementType == ET::lava) {
        return false;
    }
    return cell.substanceState != SubstanceState::Powder || cell.elementType == ET::ash ||
        cell.elementType == ET::snow;
}

void BombRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    self.para0 = BombConfig::DelayFall;
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    if (down != VisitContext::kOffBoard && BombFallsInto(ctx.Cell(down))) {
        MoveWithSlot(ctx, down);
        return ctx.EndVisit();
    }
    VanishIntoAir(ctx);
    BlastOval(ctx, BombConfig::RangeDestroyX, BombConfig::RangeDestroyY, [&](int32_t n) { BlastToFire(ctx, n, kBombSparkPerMille); });
    ctx.EndVisit();
}

// --- meteor --------------------------------------------------------------------------------

// The flight direction in para3: 0 DownLeft, 1 Down, 2 DownRight. A meteor placed without a
// direction falls straight down.
GD MeteorDirection(int32_t code)
{
    return code == 0 ? GD::DownLeft : code == 2 ? GD::DownRight : GD::Down;
}

void MeteorExplodes(VisitContext& ctx)
{
    using C = MeteorConfig;
    VanishIntoAir(ctx);
    // A square centred radiusLength cells up and right of the meteor.
    constexpr int32_t r = C::radiusLength;
    // The round cut is the bomb's (its ranges' product), not the meteor's square.
    constexpr int32_t limit = BombConfig::RangeDestroyX * BombConfig::RangeDestroyY;
    const JobPalettes& palettes = ctx.Job();
    for (int32_t dx = -C::RangeDestroyX; dx <= C::RangeDestroyX; ++dx) {
        for (int32_t dy = -C::RangeDestroyY; dy <= C::RangeDestroyY; ++dy) {
            const int32_t n = ctx.IndexAt(ctx.X() + dx + r, ctx.Y() + dy + r);
            if (n == VisitContext::kOffBoard || IsProtected(ctx.KindAt(n)) ||
                (dx + r) * (dx + r) + (dy + r) * (dy + r) >= limit) {
                continue;
            }
            if (ctx.DrawInt(0, 1000) < kMeteorSparkPerMille) {
                MakeSpark(ctx, n, kBlastSparkMinLife, kBlastSparkLifeSpread);
                continue;
            }
            const int32_t p = ctx.DrawPercent();
            if (p < kMeteorSoilPercent) {
                ctx.ReadNeighbour(n).SetBaseInfo(ET::soil, palettes.Color32Soil[0]);
                ctx.StoreNeighbour();
            } else if (p < kMeteorScorchedPercent) {
                // Scorched earth.
                ctx.ReadNeighbour(n).SetBaseInfo(ET::soil, palettes.Color32Ash[0]);
                ctx.StoreNeighbour();
            } else {
                ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            }
        }
    }
}

void MeteorRule(VisitContext& ctx)
{
    using C = MeteorConfig;
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    self.para0 = C::DelayFall;
    ctx.StoreVisited();

    const GD direction = MeteorDirection(self.para3);
    const int32_t target = ctx.Neighbour(direction);
    if (target == VisitContext::kOffBoard || ctx.KindAt(target) == ET::diamond || ctx.KindAt(target) == ET::metal ||
        self.para2 > C::maxLengthStopFly) {
        MeteorExplodes(ctx);
        return ctx.EndVisit();
    }

    // Consecutive powder and hard cells dug through; wood and anything softer resets the count.
    const BaseElement& t = ctx.Cell(target);
    const bool digs = t.substanceState == SubstanceState::Powder ||
        (t.substanceState == SubstanceState::Solid && t.elementType != ET::wood && t.elementType != ET::treeWood);
    self.para2 = digs ? self.para2 + 1 : 0;
    ctx.StoreVisited();

    const int32_t tx = t.x;
    const int32_t ty = t.y;
    const int32_t ox = ctx.X();
    const int32_t oy = ctx.Y();
    MoveWithSlot(ctx, target);

    const Vector2Int* offsets = ctx.Job().nearbyIndexs;
    const auto offset = [&](GD d) { return offsets[static_cast<int32_t>(d)]; };
    const auto lay = [&](int32_t px, int32_t py) {
        const int32_t n = ctx.IndexAt(px, py);
        if (n != VisitContext::kOffBoard && !IsProtected(ctx.KindAt(n))) {
            ctx.RetypeNeighbour(n, ET::fire, ctx.Job().Color32Fire);
        }
    };
    const Vector2Int below = offset(GD::Down);
    for (int32_t k = 0; k <= C::radiusLength; ++k) {
        if (direction == GD::Down) {
            const Vector2Int left = offset(GD::Left);
            const Vector2Int right = offset(GD::Right);
            lay(ox + k * left.x, oy + k * left.y);
            lay(ox + k * right.x, oy + k * right.y);
            continue;
        }
        // Bands across the path: one through the new cell, one below the old one.
        const Vector2Int a = offset(direction == GD::DownLeft ? GD::UpLeft : GD::UpRight);
        const Vector2Int b = offset(direction == GD::DownLeft ? GD::DownRight : GD::DownLeft);
        lay(tx + k * a.x, ty + k * a.y);
        lay(tx + k * b.x, ty + k * b.y);
        lay(ox + below.x + k * a.x, oy + below.y + k * a.y);
        lay(ox + below.x + k * b.x, oy + below.y + k * b.y);
    }
    ctx.EndVisit();
}

// --- nuclearBomb, simpleColor --------------------------------------------------------------

// Every cell of the board, in index order, becomes a flash cell for TimeExplosion visits; solids,
// powders and lava are marked to leave ash one time in twenty.
void NuclearFlash(VisitContext& ctx)
{
    const JobPalettes& palettes = ctx.Job();
    const int32_t n = ctx.Width() * ctx.Height();
    for (int32_t i = 0; i < n; ++i) {
        BaseElement& cell = ctx.ReadNeighbour(i);
        if (IsSlotKind(cell.elementType)) {
            ctx.FreeObjectSlot(cell.para1);
            cell.para1 = cell.para1 == 1 ? 1 : 0;
        } else if (cell.elementType == ET::lava || cell.substanceState == SubstanceState::Powder ||
                   cell.substanceState == SubstanceState::Solid) {
            cell.para1 = ctx.DrawPercent() < kNuclearAshMarkPercent ? 1 : 0;
        } else {
            cell.para1 = 0;
        }
        cell.para0 = NuclearBombConfig::TimeExplosion;
        cell.elementType = ET::simpleColor;
        cell.color = palettes.Color32Vapor[0];
        ctx.StoreNeighbour();
    }
}

// para0 fall timer, para1 slot, para2 fuse.
void NuclearBombRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    self.para0 = NuclearBombConfig::DelayFall;
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    if (down != VisitContext::kOffBoard && self.para2 > 0) {
        const BaseElement& below = ctx.Cell(down);
        if (below.substanceState != SubstanceState::Solid && below.elementType != ET::lava) {
            MoveWithSlot(ctx, down);
            return ctx.EndVisit();
        }
    }
    NuclearFlash(ctx);
    ctx.EndVisit();
}

// para0 flash time, para1 ash mark.
void SimpleColorRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para0 -= 1;
    if (self.para0 > 0) {
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    if (self.para1 == 1) {
        if (ctx.DrawInt(0, 1000) < kFlashSparkPerMille) {
            self.SetBaseInfo(ET::spark, palettes.Color32Spark[0]);
            self.para1 = kFlashSparkMinLife + ctx.DrawInt(0, kFlashSparkLifeSpread);
        } else {
            self.SetBaseInfo(ET::ash, palettes.Color32Ash[0]);
        }
    } else if (ctx.DrawInt(0, 1000) == 0) { // one in a thousand burns on
        self.SetBaseInfo(ET::fire, ctx.DrawColour(palettes.Color32Fire));
    } else {
        self.SetBaseInfo(ET::air, palettes.Color32Air[0]);
    }
    ctx.StoreVisited();
    ctx.EndVisit();
}

// --- grenade -------------------------------------------------------------------------------

// para0 fall timer, para1 slide timer, para2 fuse (burns only while the grenade rests).
void GrenadeRule(VisitContext& ctx)
{
    using C = GrenadeConfig;
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    if (self.para2 <= 0) {
        BlastOval(ctx, C::RangeDestroyX, C::RangeDestroyY, [&](int32_t n) { BlastToFire(ctx, n, kGrenadeSparkPerMille); });
        return ctx.EndVisit();
    }
    if (self.para0 <= 0) {
        self.para0 = C::DelayFall;
        ctx.StoreVisited();
        const int32_t down = ctx.Neighbour(GD::Down);
        if (down == VisitContext::kOffBoard || ctx.KindAt(down) == ET::lava ||
            ctx.Cell(down).substanceState == SubstanceState::Powder ||
            ctx.Cell(down).substanceState == SubstanceState::Solid) {
            self.para2 -= 1;
            ctx.StoreVisited();
        }
        if (ctx.CanDisplace(down)) {
            ctx.SwapWithNeighbour(down);
            return ctx.EndVisit();
        }
    }
    ctx.SlideStep(&BaseElement::para1, C::DelayMoveDiagonal);
    ctx.EndVisit();
}

// --- antimatter ----------------------------------------------------------------------------

// para0 life, para1 pulse timer.
void AntimatterRule(VisitContext& ctx)
{
    using C = AntimatterConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    VisitContext::CountDown(self.para0);
    if (VisitContext::CountDown(self.para1)) {
        // It flickers.
        ctx.ReArm(self.para1, C::MinDelayPulse, C::MaxDelayPulse);
        self.color = ctx.DrawColour(palettes.Color32Antimatter);
    }
    ctx.StoreVisited();
    if (self.para0 < 1) {
        self.SetBaseInfo(ET::air, palettes.Color32Air[0]);
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour((k + ctx.DrawInt(0, VisitContext::kRingStartDraw)) % 8);
        if (n == VisitContext::kOffBoard) {
            continue;
        }
        const ET kind = ctx.KindAt(n);
        if (kind == ET::air || kind == ET::antimatter) {
            continue;
        }
        if (kind == ET::blackHole) {
            self.SetBaseInfo(ET::air, palettes.Color32Air[0]);
            ctx.StoreVisited();
            return ctx.EndVisit();
        }
        // Annihilation: the neighbour is gone and the antimatter flares up.
        ctx.ReadNeighbour(n).SetBaseInfo(ET::air, palettes.Color32Air[0]);
        ctx.StoreNeighbour();
        self.SetBaseInfo(ET::flame, ctx.DrawColour(palettes.Color32Flame));
        ctx.StoreVisited();
        ctx.ScanRing([&](int32_t m, int32_t) {
            if (ctx.KindAt(m) == ET::air && ctx.DrawPercent() < C::PercentFlash) {
                ctx.RetypeNeighbour(m, ET::fire, palettes.Color32Fire);
            }
            return false;
        });
        return ctx.EndVisit();
    }
    ctx.EndVisit();
}

} // namespace

void RegisterExplosiveRules(RuleTable& table)
{
    table.Set(ET::blackHole, BlackHoleRule);
    table.Set(ET::tnt, TntRule);
    table.Set(ET::bomb, BombRule);
    table.Set(ET::meteor, MeteorRule);
    table.Set(ET::nuclearBomb, NuclearBombRule);
    table.Set(ET::simpleColor, SimpleColorRule);
    table.Set(ET::grenade, GrenadeRule);
    table.Set(ET::antimatter, AntimatterRule);
}
