/*
 * Runs the visits of lava, liquid nitrogen and mercury. Each rule first works through its own
 * timers and reactions on the visited copy, stores it, and only then hands over to the shared
 * liquid flow, which expects the board to hold that copy. A cell that evaporates, boils off or
 * dissolves metal ends its visit before the flow. The three differ in the motion numbers they
 * pass, and lava alone adjusts them at each visit.
 */
#include "MainGame/Scripts/ElementConfig/LavaConfig.h"
#include "MainGame/Scripts/ElementConfig/LiquidNitrogenConfig.h"
#include "MainGame/Scripts/ElementConfig/MercuryConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidFlow.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;

constexpr LiquidMotion kLavaMotion = LiquidMotion::Of<LavaConfig>().OwnKindLevel();
constexpr LiquidMotion kLiquidNitrogenMotion = LiquidMotion::Of<LiquidNitrogenConfig>();
constexpr LiquidMotion kMercuryMotion = LiquidMotion::Of<MercuryConfig>();

constexpr Color32 kChargedMercury{214, 240, 255, 255};
constexpr int32_t kRockTemperature = 10;      // cooled lava
constexpr int32_t kLavaFirePerMille = 5;      // a fire above lava when its fall timer runs out
constexpr int32_t kNitrogenFrozenTemperature = -1000; // what liquid nitrogen freezes
constexpr int32_t kChargeWaveFrames = 50;     // uncharged mercury forgets the wave it saw after this

// para6 is the cooling stage: 0 and 1 at 1500, 2 at 1300, 3 is rock, which does nothing.
void LavaRule(VisitContext& ctx)
{
    using C = LavaConfig;
    const TranformationTileJob& job = ctx.Job();
    BaseElement& self = ctx.visited;
    if (self.para6 > 2) {
        return ctx.EndVisit();
    }
    VisitContext::CountDown(self.para0);
    // Each stage has its own timer, and at most one stage is passed per visit. Colour and
    // temperature change only at the step between stages.
    switch (self.para6) {
    case 0:
        if (VisitContext::CountDown(self.para3)) {
            self.para6 = 1;
            self.color = job.Color32Lava[1];
            self.temperature = C::TemperatureState2;
        }
        break;
    case 1:
        if (VisitContext::CountDown(self.para4)) {
            self.para6 = 2;
            self.color = job.Color32Lava[2];
            self.temperature = C::TemperatureState3;
        }
        break;
    // Only stage 2 is expected here, as rock has returned above. The visit that makes the rock
    // still goes through the flow call below; the next one is the first to return early.
    default:
        if (VisitContext::CountDown(self.para5)) {
            self.para6 = 3;
            self.color = job.Color32Lava[3];
            self.isCanCorrode = true;
            self.isFire = false;
            self.substanceState = SubstanceState::Solid;
            self.temperature = kRockTemperature;
        }
        break;
    }
    ctx.StoreVisited();

    // Now and then a fire above, when the fall timer runs out.
    if (self.para0 <= 0) {
        const int32_t up = ctx.Neighbour(GD::Up);
        if (up >= 0 && ctx.KindAt(up) == ET::air && ctx.DrawInt(0, 1000) < kLavaFirePerMille) {
            ctx.RetypeNeighbour(up, ET::fire, job.Color32Fire);
        }
    }
    // Cooler lava flows more slowly. Stages 0, 1 and 2 scale the spill delay by 1, 2 and 3 and the
    // cross delay by 0.5, 1 and 1.5. At stage 0 a cross draw of 5 gives 2.5, which rounds to 2.
    LiquidMotion motion = kLavaMotion;
    motion.spillScale = self.para6 + 1;
    motion.crossScale = static_cast<float>(self.para6 + 1) / 2.0f;
    LiquidFlow(ctx, motion, false);
    ctx.EndVisit();
}

// Evaporates while something else lies above it, freezes what it draws around it, and flows.
void LiquidNitrogenRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const int32_t up = ctx.Neighbour(GD::Up);
    // Without a cell above, or with more liquid nitrogen there, the timer stands still, so a pool
    // loses its top layer first.
    if (up >= 0 && ctx.KindAt(up) != ET::liquidNitrogen) {
        VisitContext::CountDown(self.para7);
    }
    if (self.para7 <= 0) {
        self.SetBaseInfo(ET::Nitrogen, ctx.Job().Color32Nitrogen[0]);
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    ctx.StoreVisited();
    for (int32_t k = 0; k < 8; ++k) {
        // The start is drawn anew in every pass, so the eight picks can repeat a neighbour and
        // miss another. An index below zero must be ruled out before CanFreeze uses it to look up
        // the cell summary.
        const int32_t n = ctx.RingNeighbour((ctx.DrawInt(0, VisitContext::kRingStartDraw) + k) % 8);
        if (n >= 0 && CanFreeze(ctx, n)) {
            FreezeNeighbour(ctx, n).temperature = kNitrogenFrozenTemperature;
            ctx.StoreNeighbour();
        }
    }
    LiquidFlow(ctx, kLiquidNitrogenMotion);
    ctx.EndVisit();
}

bool IsSmallCreature(ET kind)
{
    return kind == ET::ant || kind == ET::fish || kind == ET::butterfly;
}

// para4 charged flag, para3 charge timer, para5 charge wave, para7 idle counter, para6 amalgam
// timer, para8 boil timer.
void MercuryRule(VisitContext& ctx)
{
    using C = MercuryConfig;
    const TranformationTileJob& job = ctx.Job();
    BaseElement& self = ctx.visited;
    HeatUptake(ctx, kMercuryHeat);

    if (self.para4 == 1) {
        self.para7 = 0;
        // Losing the charge leaves para5 as it is. That remembered wave stops neighbours still
        // carrying the same wave from charging this cell again.
        if (VisitContext::CountDown(self.para3)) {
            self.para4 = 0;
            self.color = ctx.DrawColour(job.Color32Mercury);
        }
        ctx.StoreVisited();
        if (ctx.DrawPercent() < C::PercentSpawnSpark) {
            const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
            if (n >= 0 && ctx.KindAt(n) == ET::air) {
                ctx.ReadNeighbour(n).SetBaseInfo(ET::spark, job.Color32Spark[0]);
                ctx.StoreNeighbour();
            }
        }
    } else {
        // Uncharged at the start of the visit: a cell that has just lost its charge waits a visit.
        if (++self.para7 >= kChargeWaveFrames) {
            self.para7 = 0;
            self.para5 = 0;
        }
        ctx.StoreVisited();
        bool charged = false;
        int32_t wave = 0;
        ctx.ScanRing([&](int32_t n, int32_t) {
            const BaseElement& other = ctx.Cell(n);
            if (other.elementType == ET::thunder) {
                // Thunder starts a wave one above the last this cell saw, and mercury takes over
                // only a higher wave. A cell struck at 0 carries 1 and passes it to neighbours at
                // 0; once discharged they still hold 1, so the wave cannot run back.
                wave = self.para5 + 1;
                charged = true;
            } else if (other.elementType == ET::mercury && other.para4 == 1 && other.para5 > self.para5) {
                wave = other.para5;
                charged = true;
            }
            return charged;
        });
        if (charged) {
            self.para4 = 1;
            self.para5 = wave;
            self.para3 = ctx.DrawInt(C::MinTimeCharge, C::MaxTimeCharge);
            self.color = kChargedMercury;
            ctx.StoreVisited();
        }
    }

    int32_t metal = VisitContext::kOffBoard;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const ET kind = ctx.KindAt(n);
        if (IsSmallCreature(kind)) {
            if (ctx.DrawPercent() < C::PercentPoison) {
                ctx.RetypeNeighbour(n, ET::ash, job.Color32Ash);
            }
        } else if (kind == ET::metal || kind == ET::ironFilings) {
            // With several metal cells around, the last one in the walk is kept, and only that one
            // can dissolve on this visit.
            metal = n;
        }
        return false;
    });

    // Both branches above have stored their changes, which this fresh read relies on; an unstored
    // edit would be lost here.
    ctx.ReadVisited();
    if (metal >= 0) {
        // The timer runs only while metal touches the mercury, and pauses when contact breaks.
        // When it runs out, the metal turns to mercury and this cell to air, so the number of
        // mercury cells stays the same.
        const bool dissolved = VisitContext::CountDown(self.para6);
        ctx.StoreVisited();
        if (dissolved) {
            ctx.RetypeNeighbour(metal, ET::mercury, job.Color32Mercury);
            self.SetBaseInfo(ET::air, job.Color32Air[0]);
            ctx.StoreVisited();
            return ctx.EndVisit();
        }
    } else if (self.para6 <= 0) {
        ctx.ReArm(self.para6, C::MinDelayAmalgam, C::MaxDelayAmalgam);
        ctx.StoreVisited();
    }

    if (self.temperature >= C::TemperatureBoil) {
        // The boil timer counts only at or above the boiling temperature; cooling pauses it and
        // does not restart it.
        const bool boiled = VisitContext::CountDown(self.para8);
        ctx.StoreVisited();
        if (boiled) {
            ctx.Retype(ET::mercuryVapor, job.Color32MercuryVapor);
            return ctx.EndVisit();
        }
    }
    LiquidFlow(ctx, kMercuryMotion);
    ctx.EndVisit();
}

} // namespace

void RegisterMoltenRules(RuleTable& table)
{
    table.Set(ET::lava, LavaRule);
    table.Set(ET::liquidNitrogen, LiquidNitrogenRule);
    table.Set(ET::mercury, MercuryRule);
}
