/*
 * Holds the per-visit behaviour of metal, rust, sodium, magnets, lamps and fluorite, entered in
 * the rule table by kind. A rule edits the visited copy and must store it for the board to see the
 * change; neighbours are read into a copy, edited and stored the same way. Delays are counters in
 * the para fields, whose meaning differs from kind to kind. The lamp and fluorite rules meet in
 * fluorite's para1: the lamp fills it through clear lines of sight, and fluorite drains it, passes
 * it on and picks its colour from it.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "MainGame/Scripts/ElementConfig/FluoriteConfig.h"
#include "MainGame/Scripts/ElementConfig/MagnetConfig.h"
#include "MainGame/Scripts/ElementConfig/MetalConfig.h"
#include "MainGame/Scripts/ElementConfig/SodiumConfig.h"
#include "MainGame/Scripts/ElementConfig/UvLampConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/HeatConduction.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;
using SS = SubstanceState;

using namespace HeatConduction;

// Sodium's side reactions, per thousand visits of each neighbour (the ...PerMille) or percent.
constexpr int32_t kSodiumSparkPerMille = 2;     // a gas neighbour turns to a spark
constexpr int32_t kSodiumSparkAcidPerMille = 5; // ... when acid touches the sodium
constexpr int32_t kSodiumEvaporatePerMille = 5; // another liquid neighbour is boiled off
constexpr int32_t kSodiumIgniteGasPercent = 50; // a gas other than methane catches fire

// Re-types the visited copy with a fixed palette entry and stores it.
void RetypeFixed(VisitContext& ctx, ET kind, const PaletteView& palette, int32_t entry)
{
    ctx.visited.SetBaseInfo(kind, palette[entry]);
    ctx.StoreVisited();
}

void RetypeNeighbourFixed(VisitContext& ctx, int32_t n, ET kind, const PaletteView& palette, int32_t entry)
{
    BaseElement& other = ctx.ReadNeighbour(n);
    other.SetBaseInfo(kind, palette[entry]);
    ctx.StoreNeighbour();
}

// --- metal, rust --------------------------------------------------------------------------

// paraConductivity is the heating timer; para0 the rust timer (metal only).
void MetalRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    int32_t target = self.temperature;
    bool heated = false;
    bool nearSalt = false;
    // The target starts at the cell's own temperature and is revised as the ring is walked. Fire
    // sets it outright; another neighbour counts only when hotter than the target so far, so the
    // result can depend on the order of the ring.
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.elementType == ET::fire) {
            target = kFireHeat;
            heated = true;
        } else if (other.temperature > target && other.temperature > kWarmNeighbour) {
            target = other.temperature - kNeighbourLoss;
            heated = true;
        }
        nearSalt = nearSalt || other.elementType == ET::NaCl;
        return false;
    });
    // The counter moves only on visits with a heat source, and the temperature then jumps to the
    // target in one go. With a thermalConductivity of 3, every third heated visit after a reset
    // takes effect, so a larger value means slower heating.
    if (heated) {
        self.paraConductivity -= 1;
        if (self.paraConductivity <= 0) {
            self.temperature = target;
            self.paraConductivity = self.thermalConductivity;
        }
    }
    // Cooling comes after heating, so a cell that has just taken up heat can lose one step of it
    // on the same visit.
    if (self.temperature >= kCoolingFrom) {
        self.temperature -= kCoolingStep;
    }
    ctx.StoreVisited();

    // Rust leaves here after the heat part. Metal without salt beside it leaves too, which pauses
    // its rust timer without resetting it.
    if (self.elementType != ET::metal || !nearSalt) {
        return ctx.EndVisit();
    }
    // Zero or less means the timer is not armed yet: the first visit beside salt only draws the
    // delay, and later ones count it down. A delay of 3 turns the metal to rust on the third salty
    // visit after the one that armed it.
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, MetalConfig::MinDelayRust, MetalConfig::MaxDelayRust);
    } else {
        self.para0 -= 1;
        if (self.para0 == 0) {
            ctx.Retype(ET::rust, ctx.Job().Color32Rust);
        }
    }
    ctx.StoreVisited();
    ctx.EndVisit();
}

// --- Sodium -------------------------------------------------------------------------------

bool WetsSodium(ET kind)
{
    return kind == ET::water || kind == ET::acid || kind == ET::NaOH;
}

void FlipDirection(int32_t& direction)
{
    // Only 1 turns into 2; any other value becomes 1. A direction still at 0 is treated as right
    // by the skating step and becomes left at its first flip.
    direction = direction == 1 ? 2 : 1;
}

void SodiumFizz(VisitContext& ctx)
{
    using C = SodiumConfig;
    // Works on the ring neighbours only and leaves the visited sodium as it is. Each neighbour is
    // handled by its state of matter, so solids, powders and space pass through untouched.
    const JobPalettes& palettes = ctx.Job();
    int32_t sparkChance = kSodiumSparkPerMille;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        const ET kind = other.elementType;
        if (kind == ET::acid) {
            // The higher chance holds from this neighbour to the end of the walk; gases met
            // earlier in the ring were drawn against the lower one.
            sparkChance = kSodiumSparkAcidPerMille;
        }
        switch (other.substanceState) {
        case SS::Liquid:
            if (kind == ET::water || kind == ET::NaOH || kind == ET::acid) {
                // The draw runs over a thousand, so both of these limits count per thousand,
                // whatever their names say.
                const int32_t chance = kind == ET::acid ? C::PercentReactAcid : C::PercentReactWater;
                if (ctx.DrawInt(0, 1000) < chance) {
                    ctx.RetypeNeighbour(n, ET::methane, palettes.Color32Methane);
                }
            } else if (ctx.DrawInt(0, 1000) < kSodiumEvaporatePerMille) {
                RetypeNeighbourFixed(ctx, n, ET::air, palettes.Color32Air, 0);
            }
            break;
        case SS::Gas: {
            const int32_t limit = kind == ET::methane ? C::PercentIgniteMethane : kSodiumIgniteGasPercent;
            if (ctx.DrawPercent() < limit) {
                ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            }
            // This is a second, separate draw on the same cell, so a gas that has just caught fire
            // can still end as a spark.
            if (ctx.DrawInt(0, 1000) < sparkChance) {
                RetypeNeighbourFixed(ctx, n, ET::spark, palettes.Color32Spark, 0);
            }
            break;
        }
        default:
            break;
        }
        return false;
    });
}

void SodiumExplosion(VisitContext& ctx)
{
    using C = SodiumConfig;
    // The product is chosen before the blast because the blast can turn the surrounding liquids to
    // vapor and so remove what the choice depends on. Acid anywhere in the ring wins and stops the
    // search, even after water was found; water or NaOH alone gives NaOH, and a ring with none of
    // them leaves air.
    const JobPalettes& palettes = ctx.Job();
    ET product = ET::air;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const ET kind = ctx.KindAt(n);
        if (kind == ET::acid) {
            product = ET::NaCl;
            return true;
        }
        if (kind == ET::water || kind == ET::NaOH) {
            product = ET::NaOH;
        }
        return false;
    });
    ctx.ScanDisc(C::ExplosionRadius, [&](int32_t n, int32_t, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        const SS state = other.substanceState;
        if (other.elementType == ET::Sodium || state == SS::Solid || state == SS::space) {
            return false;
        }
        // One draw serves both gas limits, so the fire limit includes the spark share. If the
        // limits were 10 and 40, a draw of 5 would make a spark, 25 a fire, and 60 would leave the
        // gas alone. Powder reaches the draw but matches neither branch.
        const int32_t p = ctx.DrawPercent();
        if (state == SS::Liquid) {
            if (p < C::PercentBlastLiquid) {
                ctx.RetypeNeighbour(n, ET::vapor, palettes.Color32Vapor);
            }
        } else if (state == SS::Gas) {
            if (p < C::PercentBlastSpark) {
                RetypeNeighbourFixed(ctx, n, ET::spark, palettes.Color32Spark, 0);
            } else if (p < C::PercentBlastFire) {
                ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            }
        }
        return false;
    });
    if (product == ET::NaOH) {
        RetypeFixed(ctx, ET::NaOH, palettes.Color32NaOH, 0);
    } else if (product == ET::NaCl) {
        ctx.Retype(ET::NaCl, palettes.Color32NaCl);
    } else {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
    }
}

bool IsGasAt(VisitContext& ctx, int32_t n)
{
    return n != VisitContext::kOffBoard && ctx.Cell(n).substanceState == SS::Gas;
}

// para0 fall, para1 slide (then explosion countdown), para2 turn, para3 reaction life,
// para4 NaOH timer, para5 reacting, para6 direction (1 left, 2 right), para7 skate, para8 float.
void SodiumRule(VisitContext& ctx)
{
    using C = SodiumConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // Both counters run in either phase. This is also where the explosion countdown advances,
    // since para1 changes its meaning once the sodium is wet.
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();

    if (self.para5 == 0) {
        ctx.ScanRing([&](int32_t n, int32_t) {
            if (!WetsSodium(ctx.KindAt(n))) {
                return false;
            }
            // One wet neighbour is enough, so the walk stops here. This visit still goes on to the
            // fall and slide steps; fizzing begins with the next visit. Nothing in this rule sets
            // para5 back, so the reaction runs to its end.
            self.para5 = 1;
            self.para1 = ctx.DrawInt(C::MinDelayExplosion, C::MaxDelayExplosion);
            ctx.StoreVisited();
            return true;
        });
        if (ctx.FallStep(&BaseElement::para0, C::MinDelayFall, C::MaxDelayFall)) {
            return ctx.EndVisit();
        }
        ctx.SlideStep(&BaseElement::para1, C::DelayMoveDiagonal);
        return ctx.EndVisit();
    }

    SodiumFizz(ctx);
    self.para2 -= 1;
    self.para3 -= 1;
    self.para4 -= 1;
    self.para7 -= 1;
    self.para8 -= 1;
    ctx.StoreVisited();
    // The end of life is tested before the explosion: when both run out on the same visit, the
    // sodium becomes air without a blast.
    if (self.para3 <= 0) {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
        return ctx.EndVisit();
    }
    if (self.para1 <= 0) {
        SodiumExplosion(ctx);
        return ctx.EndVisit();
    }
    if (self.para2 <= 0) {
        ctx.ReArm(self.para2, C::MinDelayChangeDirection, C::MaxDelayChangeDirection);
        FlipDirection(self.para6);
        ctx.StoreVisited();
    }
    if (self.para4 <= 0) {
        // The timer is re-armed before looking below, so a cell that is neither acid nor water
        // uses up this turn and the next try waits for a new delay.
        ctx.ReArm(self.para4, C::MinDelaySpawnNaOH, C::MaxDelaySpawnNaOH);
        ctx.StoreVisited();
        const int32_t down = ctx.Neighbour(GD::Down);
        if (down != VisitContext::kOffBoard) {
            const ET kind = ctx.KindAt(down);
            if (kind == ET::acid) {
                ctx.RetypeNeighbour(down, ET::NaCl, palettes.Color32NaCl);
            } else if (kind == ET::water) {
                RetypeNeighbourFixed(ctx, down, ET::NaOH, palettes.Color32NaOH, 0);
            }
        }
    }
    if (self.para8 <= 0) {
        ctx.ReArm(self.para8, C::MinDelayFloating, C::MaxDelayFloating);
        ctx.StoreVisited();
        const int32_t up = ctx.Neighbour(GD::Up);
        // Sodium rises by changing places with the liquid above it. The visit ends at once because
        // the cell has moved, and the neighbours worked out for the old place no longer apply.
        if (up != VisitContext::kOffBoard && WetsSodium(ctx.KindAt(up))) {
            ctx.SwapWithNeighbour(up);
            return ctx.EndVisit();
        }
    }
    // Sinking into gas has no timer, so reacting sodium with gas beneath it drops on every visit
    // that gets this far.
    const int32_t down = ctx.Neighbour(GD::Down);
    if (IsGasAt(ctx, down)) {
        ctx.SwapWithNeighbour(down);
        return ctx.EndVisit();
    }
    // para7 keeps counting below zero while the cell falls, because the re-arming comes only after
    // this test. Sodium that lands after a long fall can therefore skate at once.
    if (self.para7 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para7, C::MinDelayMoveInSurface, C::MaxDelayMoveInSurface);
    ctx.StoreVisited();
    const int32_t side = ctx.Neighbour(self.para6 == 1 ? GD::Left : GD::Right);
    if (IsGasAt(ctx, side)) {
        ctx.SwapWithNeighbour(side);
    } else {
        // A blocked side, which includes the edge of the board, turns the sodium round. It tries
        // the other way only after the delay just drawn, or a turn timer may flip it again first.
        FlipDirection(self.para6);
        ctx.StoreVisited();
    }
    ctx.EndVisit();
}

// --- magnet -------------------------------------------------------------------------------

int32_t Sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

// Cells a and b exchange places, neither visited. A record that owns an object slot keeps it
// live and takes it along: the store over its old place is a move, not a destruction.
void ExchangeCells(VisitContext& ctx, int32_t a, int32_t b)
{
    // Both records are taken by value, since the first store below overwrites one of the two
    // cells. The first position is saved for the same reason: SetPosMatrix changes it before the
    // second record needs it.
    BaseElement first = ctx.Cell(a);
    BaseElement second = ctx.Cell(b);
    const int32_t ax = first.x;
    const int32_t ay = first.y;
    first.SetPosMatrix(second.x, second.y);
    second.SetPosMatrix(ax, ay);
    bool* live = ctx.Job().indexObjectScreenLayeer;
    // The flags must be read before the stores, which can clear them, and are put back afterwards.
    // para1 is used as an index only when HoldsObjectSlot says the record owns a slot.
    const bool firstLive = VisitContext::HoldsObjectSlot(first) && live[first.para1];
    const bool secondLive = VisitContext::HoldsObjectSlot(second) && live[second.para1];

    ctx.ReadNeighbour(b) = first;
    ctx.StoreNeighbour();
    ctx.ReadNeighbour(a) = second;
    ctx.StoreNeighbour();

    if (firstLive) [[unlikely]] {
        live[first.para1] = true;
    }
    if (secondLive) [[unlikely]] {
        live[second.para1] = true;
    }
    ctx.FollowObjectSlot(first);
    ctx.FollowObjectSlot(second);
}

// para0 pull timer.
void MagnetRule(VisitContext& ctx)
{
    using C = MagnetConfig;
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, C::MinDelayPull, C::MaxDelayPull);
    ctx.StoreVisited();

    const int32_t x = ctx.X();
    const int32_t y = ctx.Y();
    ctx.ScanDisc(C::Radius, [&](int32_t n, int32_t dx, int32_t dy) {
        if (ctx.KindAt(n) != ET::ironFilings) {
            return false;
        }
        BaseElement& filing = ctx.ReadNeighbour(n);
        // Every filing within the radius gets its magnetized time renewed at each pull, including
        // those that the draw below leaves where they are.
        filing.para2 = C::TimeMagnetized;
        ctx.StoreNeighbour();
        if (ctx.DrawPercent() >= C::PercentPull) {
            return false;
        }
        // The target is one step nearer on each axis that is not yet level with the magnet. An
        // offset of (3, -1) aims for (2, 0), and from there the filing goes on in a straight line.
        const int32_t target = ctx.IndexAt(x + dx - Sign(dx), y + dy - Sign(dy));
        if (target == VisitContext::kOffBoard) {
            return false;
        }
        const BaseElement& other = ctx.Cell(target);
        // Filings move only into something lighter that is neither solid nor space, so a cell of
        // equal density blocks them.
        if (other.substanceState != SS::Solid && other.substanceState != SS::space &&
            other.density < ctx.Cell(n).density) {
            ExchangeCells(ctx, n, target);
        }
        return false;
    });
    ctx.EndVisit();
}

// --- uvLamp -------------------------------------------------------------------------------

bool LetsLightThrough(const BaseElement& cell)
{
    // Every state other than solid and powder passes light; among those two, only the four kinds
    // listed below do.
    if (cell.substanceState != SS::Solid && cell.substanceState != SS::Powder) {
        return true;
    }
    const ET kind = cell.elementType;
    return kind == ET::glass || kind == ET::uvLamp || kind == ET::fluorite || kind == ET::diamond;
}

// The cells strictly between the lamp and the cell at offset (dx, dy) let the light through.
bool ClearLine(const VisitContext& ctx, int32_t dx, int32_t dy)
{
    // Takes one sample per step along the longer axis, with integer division dropping fractions
    // towards zero. For (5, 2) it looks at (1, 0), (2, 0), (3, 1) and (4, 1). An adjacent cell has
    // nothing between and is clear, and a zero offset never reaches the division.
    const int32_t steps = std::max(std::abs(dx), std::abs(dy));
    for (int32_t k = 1; k < steps; ++k) {
        const int32_t n = ctx.IndexAt(ctx.X() + dx * k / steps, ctx.Y() + dy * k / steps);
        if (n == VisitContext::kOffBoard || !LetsLightThrough(ctx.Cell(n))) {
            return false;
        }
    }
    return true;
}

// para0 shine timer, para1 flicker timer, para2 life.
void UvLampRule(VisitContext& ctx)
{
    using C = UvLampConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para2 -= 1;
    if (self.para2 <= 0) {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
        return ctx.EndVisit();
    }
    self.para1 -= 1;
    if (self.para1 <= 0) {
        ctx.ReArm(self.para1, C::MinDelayPulse, C::MaxDelayPulse);
        self.color = ctx.DrawColour(palettes.Color32UvLamp);
    }
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, C::MinDelayShine, C::MaxDelayShine);
    ctx.StoreVisited();

    ctx.ScanDisc(C::Radius, [&](int32_t n, int32_t dx, int32_t dy) {
        const BaseElement& other = ctx.Cell(n);
        // The cheap tests come first, so the line is walked only for fluorite that would gain
        // charge. Fluorite already at this charge or above is never lowered.
        if (other.elementType != ET::fluorite || other.para1 >= C::Charge || !ClearLine(ctx, dx, dy)) {
            return false;
        }
        ctx.ReadNeighbour(n).para1 = C::Charge;
        ctx.StoreNeighbour();
        return false;
    });
    ctx.EndVisit();
}

// --- fluorite -----------------------------------------------------------------------------

bool ChargesFluorite(ET kind)
{
    return kind == ET::spark || kind == ET::thunder || kind == ET::thunderPoint || kind == ET::neon;
}

// Palette entry by charge: dark, dim, bright, brightest, each in two checkerboard shades.
int32_t GlowEntry(int32_t charge, int32_t x, int32_t y)
{
    // With a MaxCharge of 100, charges above 75 give entries 6 and 7, above 50 give 4 and 5, 1 to
    // 50 give 2 and 3, and none gives 0 and 1. The palette therefore needs at least eight entries.
    constexpr int32_t kMax = FluoriteConfig::MaxCharge;
    const int32_t shade = (x + y) % 2;
    if (charge > 3 * kMax / 4) {
        return 6 + shade;
    }
    if (charge > kMax / 2) {
        return 4 + shade;
    }
    if (charge < 1) {
        return shade;
    }
    return 2 + shade;
}

// para0 spread timer, para1 charge.
void FluoriteRule(VisitContext& ctx)
{
    using C = FluoriteConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // The charge drains by one per visit and stops at zero, whether or not this visit also spreads
    // it.
    if (self.para1 >= 1) {
        self.para1 -= 1;
    }
    self.para0 -= 1;
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, C::MinDelaySpread, C::MaxDelaySpread);
        bool melted = false;
        ctx.ScanRing([&](int32_t n, int32_t) {
            const BaseElement& other = ctx.Cell(n);
            // Molten glass is left out as a heat source, so one melted cell does not melt its
            // fluorite neighbours in a chain.
            if (other.temperature > C::TemperatureMelt && other.elementType != ET::meltingGlass) {
                RetypeFixed(ctx, ET::meltingGlass, palettes.Color32MeltingGlass, 0);
                melted = true;
                return true;
            }
            if (ChargesFluorite(other.elementType)) {
                // Raises the charge but never lowers it. The new value counts at once for
                // neighbours later in the walk; those already passed wait for the next spread.
                self.para1 = std::max(self.para1, C::ChargeSpark);
            } else if (other.elementType == ET::fluorite && other.para1 < self.para1 - C::ChargeNeighbour) {
                // Each hop costs ChargeNeighbour, so the glow fades with distance. With a cost of
                // 3, a cell at 20 lifts weaker neighbours to 17 and leaves one already at 17 or
                // more alone.
                ctx.ReadNeighbour(n).para1 = self.para1 - C::ChargeNeighbour;
                ctx.StoreNeighbour();
            }
            return false;
        });
        // The visited copy is molten glass by now, so going on would paint it with a fluorite
        // colour and store that.
        if (melted) {
            return ctx.EndVisit();
        }
    }
    self.color = palettes.Color32Fluorite[GlowEntry(self.para1, ctx.X(), ctx.Y())];
    ctx.StoreVisited();
    ctx.EndVisit();
}

} // namespace

// Metal and rust share one rule, which tells them apart by the kind of the visited cell.
void RegisterMetalRules(RuleTable& table)
{
    table.Set(ET::metal, MetalRule);
    table.Set(ET::rust, MetalRule);
    table.Set(ET::Sodium, SodiumRule);
    table.Set(ET::magnet, MagnetRule);
    table.Set(ET::uvLamp, UvLampRule);
    table.Set(ET::fluorite, FluoriteRule);
}
