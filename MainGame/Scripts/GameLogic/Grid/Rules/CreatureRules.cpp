/*
 * Drives the ant, the fish and the butterfly, one visit to one cell at a time. A rule edits the
 * visited copy of its cell, stores it, and moves by swapping places with a neighbour, after which
 * the visit must end. Danger in the eight surrounding cells is checked before any movement and can
 * kill the creature through Die. What a creature remembers between visits, its timers and its
 * heading or walking sense, lives in its para fields, whose meaning differs from rule to rule.
 */
#include <cstdint>

#include "MainGame/Scripts/ElementConfig/AntConfig.h"
#include "MainGame/Scripts/ElementConfig/ButterflyConfig.h"
#include "MainGame/Scripts/ElementConfig/FishConfig.h"
#include "MainGame/Scripts/ElementConfig/SandConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/GardenSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// Creatures keep the colour the drawing tool gave them; when they die they take entry 0 of the
// air or ash palette, never a drawn colour.

namespace {

using ET = ElementType;
using GD = GravityDirection;
using namespace GardenSteps;

constexpr int32_t kHeadings = 8;              // ring directions a walker can face
constexpr int32_t kAntEatsPlantPerMille = 5;  // per nibble try at a plant cell
constexpr int32_t kAntEatsWoodPerMille = 2;
constexpr int32_t kAntBurntAshPercent = 80;
constexpr int32_t kFishScaldTemperature = 151;
constexpr int32_t kFishDeadAshPercent = 50;
constexpr int32_t kButterflyBurnTemperature = 201;
constexpr int32_t kButterflyBurntAshPercent = 35;

// Dies into ash below `ashBelow` percent, into air otherwise.
void Die(VisitContext& ctx, int32_t ashBelow)
{
    const JobPalettes& palettes = ctx.Job();
    // With ashBelow at 80, a draw of 79 leaves ash and a draw of 80 leaves air.
    if (ctx.DrawPercent() < ashBelow) {
        RetypeVisited(ctx, ET::ash, palettes.Color32Ash[0]);
    } else {
        RetypeVisited(ctx, ET::air, palettes.Color32Air[0]);
    }
}

// Ring index (r + k) mod 8 for a frame number r of any sign.
int32_t RingFrom(int32_t r, int32_t k)
{
    // Unsigned arithmetic keeps the result in 0 to 7 even for a negative r: -1 becomes 4294967295,
    // and that mod 8 is 7. Wrapping past 2^32 does no harm because 2^32 is a multiple of 8.
    return static_cast<int32_t>((static_cast<uint32_t>(r) + static_cast<uint32_t>(k)) % static_cast<uint32_t>(kHeadings));
}

// A heading outside the ring names no neighbour.
int32_t HeadingNeighbour(const VisitContext& ctx, int32_t heading)
{
    return heading >= 0 && heading < kHeadings ? ctx.RingNeighbour(heading) : VisitContext::kOffBoard;
}

bool IsGasAt(const VisitContext& ctx, int32_t n)
{
    // The edge test comes first so that StateAt is never asked about kOffBoard. An off-board
    // neighbour therefore counts as not gas.
    return n != VisitContext::kOffBoard && StateAt(ctx, n) == SubstanceState::Gas;
}

// --- ant -----------------------------------------------------------------------------------

bool AntEats(ET kind, int32_t draw)
{
    // Any kind outside the plant range gets the wood odds, so the caller must already have limited
    // the kind to plants and wood.
    if (kind >= ET::grassSeed && kind <= ET::treeWood) {
        return draw < kAntEatsPlantPerMille;
    }
    return draw < kAntEatsWoodPerMille;
}

void AntRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    const int32_t r = ctx.Job().rdNumber;

    // Fire first, then a nibble at plants and wood, starting at a ring index that turns each frame.
    for (int32_t i = 0; i < kHeadings; ++i) {
        // With r = 10 the scan visits ring indices 2, 3, up to 7, then 0 and 1.
        const int32_t n = ctx.RingNeighbour(RingFrom(r, i));
        if (n == VisitContext::kOffBoard) {
            continue;
        }
        // Fire and food are tested cell by cell in scan order. A bite ends the scan, so fire
        // further round the ring goes unnoticed on this visit.
        if (ctx.Cell(n).isFire) {
            return Die(ctx, kAntBurntAshPercent);
        }
        const ET kind = ctx.KindAt(n);
        if ((kind >= ET::grassSeed && kind <= ET::treeWood) || kind == ET::wood) {
            if (AntEats(kind, ctx.DrawInt(0, 1000))) {
                RetypeCell(ctx, n, ET::air, palettes.Color32Air[0]);
                ctx.StoreNeighbour();
                break;
            }
        }
    }

    // para0 times falls, para2 times steps, para3 is the walking sense and para4 counts falls
    // until that sense is drawn again. An ant that has just eaten still goes on to fall or walk.
    VisitContext::CountDown(self.para0);
    ctx.StoreVisited();
    if (self.para0 < 1) {
        ctx.ReArm(self.para0, AntConfig::MinDelayFall, AntConfig::MaxDelayFall);
        ctx.StoreVisited();
        const int32_t down = ctx.Neighbour(GD::Down);
        // The ant drops only when all three cells below are gas. One solid corner, or the board's
        // edge on either side, is enough to hold it.
        if (IsGasAt(ctx, down) && IsGasAt(ctx, ctx.Neighbour(GD::DownLeft)) &&
            IsGasAt(ctx, ctx.Neighbour(GD::DownRight))) {
            // A new walking sense after every run of falls.
            if (VisitContext::CountDown(self.para4)) {
                ctx.ReArm(self.para4, AntConfig::MinDelayChangeDirection, AntConfig::MaxDelayChangeDirection);
                self.para3 = ctx.DrawInt(0, 2);
            }
            ctx.SwapWithNeighbour(down);
            return ctx.EndVisit();
        }
    }

    VisitContext::CountDown(self.para2);
    ctx.StoreVisited();
    if (self.para2 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para2, AntConfig::MinDelayMove, AntConfig::MaxDelayMove);
    ctx.StoreVisited();
    // Along whatever holds it: a, something to cling to (or the board's edge), then b, a gas
    // to step into; in ring order for sense 0, against it for sense 1 (any other value walks
    // as 0).
    const bool against = self.para3 == 1;
    // With r = 0, sense 0 tries the pairs (a, b) = (0, 1), (1, 2), up to (6, 7), and sense 1 tries
    // (7, 6), (6, 5), down to (1, 0). If no pair fits, the ant stays put until para2 runs out
    // again.
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t ka = against ? RingFrom(r, 7 - i) : RingFrom(r, i);
        const int32_t kb = against ? RingFrom(r, 6 - i) : RingFrom(r, i + 1);
        const int32_t a = ctx.RingNeighbour(ka);
        if (a != VisitContext::kOffBoard) {
            const SubstanceState state = StateAt(ctx, a);
            if (state != SubstanceState::Solid && state != SubstanceState::Powder) {
                continue;
            }
        }
        const int32_t b = ctx.RingNeighbour(kb);
        if (IsGasAt(ctx, b)) {
            ctx.SwapWithNeighbour(b);
            return ctx.EndVisit();
        }
    }
    ctx.EndVisit();
}

// --- fish ----------------------------------------------------------------------------------

// Lighter than the fish and a Gas, Powder or space (state value 2 or more).
bool FishFallsInto(const VisitContext& ctx, int32_t n)
{
    if (n == VisitContext::kOffBoard) {
        return false;
    }
    const BaseElement& other = ctx.Cell(n);
    // The strict density test stops cells of equal density from trading places. Liquids are left
    // out because the fish crosses them by swimming instead.
    return other.density < ctx.visited.density && static_cast<int32_t>(other.substanceState) >= 2;
}

void FishRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // para0 times falls, para1 diagonal slides, para2 swimming strokes and para3 changes of
    // heading; para4 holds the heading itself. All four timers run on every visit, including those
    // that end in a fall or a slide.
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    VisitContext::CountDown(self.para2);
    VisitContext::CountDown(self.para3);
    ctx.StoreVisited();

    bool scalded = false;
    // Returning true stops the scan. Without that, a cooler neighbour seen later would overwrite
    // the hot one. A single cell at 151 is enough; 150 is not.
    ctx.ScanRing([&](int32_t n, int32_t) {
        scalded = ctx.Cell(n).temperature >= kFishScaldTemperature;
        return scalded;
    });
    if (scalded) {
        return Die(ctx, kFishDeadAshPercent);
    }

    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, SandConfig::MinDelayFall, SandConfig::MaxDelayFall);
        ctx.StoreVisited();
        const int32_t down = ctx.Neighbour(GD::Down);
        if (FishFallsInto(ctx, down)) {
            ctx.SwapWithNeighbour(down);
            return ctx.EndVisit();
        }
    }
    if (self.para1 <= 0) {
        // The timer is re-armed before either side is tried, so a fish blocked on both sides also
        // waits before its next attempt.
        self.para1 = FishConfig::DelayMoveDiagonal;
        ctx.StoreVisited();
        const bool leftFirst = ctx.DrawPercent() < 50;
        // The draw only picks which side goes first; the other is tried when that one is blocked.
        for (const GD side : {leftFirst ? GD::DownLeft : GD::DownRight, leftFirst ? GD::DownRight : GD::DownLeft}) {
            const int32_t n = ctx.Neighbour(side);
            if (FishFallsInto(ctx, n)) {
                ctx.SwapWithNeighbour(n);
                return ctx.EndVisit();
            }
        }
    }

    // The heading is redrawn on its own timer, even on visits where the fish does not swim.
    if (self.para3 <= 0) {
        ctx.ReArm(self.para3, FishConfig::MinDelayChangeDirection, FishConfig::MaxDelayChangeDirection);
        self.para4 = ctx.DrawInt(0, kHeadings);
        ctx.StoreVisited();
    }
    if (self.para2 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para2, FishConfig::MinDelaySwim, FishConfig::MaxDelaySwim);
    const int32_t ahead = HeadingNeighbour(ctx, self.para4);
    if (ahead != VisitContext::kOffBoard && StateAt(ctx, ahead) == SubstanceState::Liquid) {
        ctx.SwapWithNeighbour(ahead);
        return ctx.EndVisit();
    }
    // Nothing to swim into ahead: turn at random now, but try the new heading only once para2 has
    // run out. This store also saves the re-armed para2.
    self.para4 = ctx.DrawInt(0, kHeadings);
    ctx.StoreVisited();
    ctx.EndVisit();
}

// --- butterfly -----------------------------------------------------------------------------

void ButterflyRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // para0 times wing moves and para1 changes of heading; para2 holds the heading.
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();

    bool burnt = false;
    bool air = false;
    // Heat ends the scan early and may leave air unset, so burnt has to be tested before air
    // below.
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.temperature >= kButterflyBurnTemperature) {
            burnt = true;
            return true;
        }
        air = air || other.substanceState == SubstanceState::Gas;
        return false;
    });
    if (burnt) {
        return Die(ctx, kButterflyBurntAshPercent);
    }
    // Without a single gas neighbour the butterfly turns to ash outright, with no draw as in Die.
    if (!air) {
        // Buried.
        return RetypeVisited(ctx, ET::ash, ctx.Job().Color32Ash[0]);
    }

    if (self.para1 <= 0) {
        ctx.ReArm(self.para1, ButterflyConfig::MinDelayChangeDirection, ButterflyConfig::MaxDelayChangeDirection);
        self.para2 = ctx.DrawInt(0, kHeadings);
        ctx.StoreVisited();
    }
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, ButterflyConfig::MinDelayFly, ButterflyConfig::MaxDelayFly);
    const int32_t ahead = HeadingNeighbour(ctx, self.para2);
    // Only gas lets it through; a liquid or the board's edge ahead makes it turn instead.
    if (IsGasAt(ctx, ahead)) {
        ctx.SwapWithNeighbour(ahead);
        return ctx.EndVisit();
    }
    self.para2 = ctx.DrawInt(0, kHeadings);
    ctx.StoreVisited();
    ctx.EndVisit();
}

} // namespace

void RegisterCreatureRules(RuleTable& table)
{
    // Set overwrites, so these replace any rule registered earlier for the same three kinds.
    table.Set(ET::ant, AntRule);
    table.Set(ET::fish, FishRule);
    table.Set(ET::butterfly, ButterflyRule);
}
