/*
 * Runs one visit of a water, acid, petrol or NaOH cell; the table filled at the end picks the rule
 * by the cell's kind. Water and acid take up heat first, may boil away, and flow only if they did
 * not. Acid and NaOH then mix with neighbours or react with them, working from a fresh read of the
 * cell because the flow may have swapped it. Petrol looks for fire before it flows. The rules work
 * on the visited copy and share the board, so a change must be stored before a step that reads the
 * board again.
 */
#include "MainGame/Scripts/ElementConfig/AcidConfig.h"
#include "MainGame/Scripts/ElementConfig/NaOHConfig.h"
#include "MainGame/Scripts/ElementConfig/PetrolConfig.h"
#include "MainGame/Scripts/ElementConfig/WaterConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidFlow.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;

constexpr LiquidMotion kWaterMotion = LiquidMotion::Of<WaterConfig>();
constexpr LiquidMotion kAcidMotion = LiquidMotion::Of<AcidConfig>();
constexpr LiquidMotion kPetrolMotion = LiquidMotion::Of<PetrolConfig>();
constexpr LiquidMotion kNaOHMotion = LiquidMotion::Of<NaOHConfig>();

constexpr int32_t kBoilingFrom = 1001;   // water and acid boil from this temperature
constexpr int32_t kBoilAwayPercent = 30; // ... and go up when their boil timer runs out
constexpr int32_t kCorrodeDownPercent = 60;     // acid eats the cell straight below first
constexpr int32_t kCorrodeDownLeftPercent = 80; // ... else down-left first below this draw
constexpr int32_t kPetrolSparkRows = 3;         // lit petrol throws its spark this far up
constexpr int32_t kPetrolSparkMaxStep = 5;      // the spark's x step is drawn in [1, this)

// From kBoilingFrom the boil timer para7 counts; each time it runs out the liquid boils away
// on a draw below kBoilAwayPercent. True when the cell boiled (the visit ends).
template <class Config>
bool Boil(VisitContext& ctx, ET into, const PaletteView& palette, bool drawColour)
{
    BaseElement& self = ctx.visited;
    // Below the threshold para7 is neither counted nor reset: at 1000 it stands still, and at 1001
    // it goes on from where it stopped.
    if (self.temperature < kBoilingFrom) {
        return false;
    }
    if (VisitContext::CountDown(self.para7)) {
        if (ctx.DrawPercent() < kBoilAwayPercent) {
            self.SetBaseInfo(into, drawColour ? ctx.DrawColour(palette) : palette[0]);
            ctx.StoreVisited();
            return true;
        }
        // Reached when the draw failed, for example 30 where 29 would have boiled the cell; the
        // liquid then waits a new delay before its next chance.
        ctx.ReArm(self.para7, Config::MinDelayVaporize, Config::MaxDelayVaporize);
    }
    // The flow of a cell that stays put stores only para0, para1 and para2, so the change to para7
    // would be lost without this store.
    ctx.StoreVisited();
    return false;
}

void WaterRule(VisitContext& ctx)
{
    // Heat comes before the boil test, so a cell that reaches the threshold on this visit can
    // start its boil count at once.
    HeatUptake(ctx, kWaterHeat);
    if (Boil<WaterConfig>(ctx, ET::vapor, ctx.Job().Color32Vapor, true)) {
        return ctx.EndVisit();
    }
    LiquidFlow(ctx, kWaterMotion);
    ctx.EndVisit();
}

// Every 25 to 29 visits an acid at rest changes places with one drawn water or acid neighbour.
void AcidDiffusion(VisitContext& ctx)
{
    ctx.ReadVisited();
    BaseElement& self = ctx.visited;
    // After a flow the cell just read may be whatever was swapped in, so the kind is tested before
    // the timer is trusted to be an acid's.
    if (self.elementType != ET::acid || self.para3 > 0) {
        return;
    }
    // Re-armed before the neighbour is known, so drawing an unsuitable or off-board cell uses up
    // this turn.
    ctx.ReArm(self.para3, AcidConfig::MinDelayDiffuse, AcidConfig::MaxDelayDiffuse);
    ctx.StoreVisited();
    const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
    if (n >= 0 && (ctx.KindAt(n) == ET::water || ctx.KindAt(n) == ET::acid)) {
        ctx.SwapWithNeighbour(n);
    }
}

// The acid eats one corrodible cell below it and moves into its place; with its count used up
// it becomes air.
void AcidCorrosion(VisitContext& ctx)
{
    ctx.ReadVisited();
    BaseElement& self = ctx.visited;
    if (self.elementType != ET::acid || self.para5 > 0) {
        return;
    }
    ctx.ReArm(self.para5, AcidConfig::MinDelayCorrode, AcidConfig::MaxDelayCorrode);
    ctx.StoreVisited();
    // Tested before the search below, so a used-up acid turns to air even with nothing left to
    // eat. With para4 at 1 it eats one more cell and drops to 0, then vanishes when para5 next
    // runs out.
    if (self.para4 < 1) {
        ctx.Retype(ET::air, ctx.Job().Color32Air);
        return;
    }
    const int32_t p = ctx.DrawPercent();
    GD order[3];
    // A draw of 59 tries straight down first, 60 to 79 down-left, and 80 or more down-right. The
    // other two directions stay as fallbacks, so the draw sets a preference and does not limit
    // what can be eaten.
    if (p < kCorrodeDownPercent) {
        order[0] = GD::Down, order[1] = GD::DownLeft, order[2] = GD::DownRight;
    } else if (p < kCorrodeDownLeftPercent) {
        order[0] = GD::DownLeft, order[1] = GD::Down, order[2] = GD::DownRight;
    } else {
        order[0] = GD::DownRight, order[1] = GD::Down, order[2] = GD::DownLeft;
    }
    for (GD direction : order) {
        const int32_t n = ctx.Neighbour(direction);
        if (n >= 0 && ctx.Cell(n).isCanCorrode) {
            // The count is lowered before the swap because no separate store follows it.
            self.para4 -= 1;
            // The eaten cell becomes air first, so that the swap puts air, not the corrodible
            // cell, where the acid was.
            ctx.RetypeNeighbour(n, ET::air, ctx.Job().Color32Air);
            ctx.SwapWithNeighbour(n);
            return;
        }
    }
}

void AcidRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // Both timers are counted here, since the diffusion and corrosion steps only test them. The
    // store must come before the heat uptake, which expects the board to hold the copy and writes
    // back only its own two fields.
    VisitContext::CountDown(self.para3);
    VisitContext::CountDown(self.para5);
    ctx.StoreVisited();
    HeatUptake(ctx, kWaterHeat);
    // Acid gas takes entry 0 of the acid palette.
    if (Boil<AcidConfig>(ctx, ET::acidGas, ctx.Job().Color32Acid, false)) {
        return ctx.EndVisit();
    }
    LiquidFlow(ctx, kAcidMotion);
    AcidDiffusion(ctx);
    AcidCorrosion(ctx);
    ctx.EndVisit();
}

void PetrolRule(VisitContext& ctx)
{
    const TranformationTileJob& job = ctx.Job();
    BaseElement& self = ctx.visited;
    bool caughtFire = false;
    // para5 is the burning flag: 0 until a neighbour sets the petrol alight, 1 afterwards. Only
    // unlit petrol looks for fire.
    if (self.para5 == 0) {
        bool touched = false;
        // The assignment is also the scan's stop signal. Stopping at the first burning cell keeps
        // touched true; going on would let a later cell overwrite it.
        ctx.ScanRing([&](int32_t n, int32_t) { return touched = ctx.Cell(n).isFire; });
        if (touched) {
            ctx.ReadVisited();
            if (self.para4 < PetrolConfig::ProbabilitySpawnSpark) {
                // It vanishes and throws a spark three rows up.
                self.SetBaseInfo(ET::air, job.Color32Air[0]);
                const Vector2Int up = job.nearbyIndexs[static_cast<int32_t>(GD::Up)];
                // The target follows the job's Up offset: with (0, 1), a cell at (10, 5) aims at
                // (10, 8). If that place is off the board or solid, no spark appears but the
                // petrol still vanishes.
                const int32_t n = ctx.IndexAt(ctx.X() + kPetrolSparkRows * up.x, ctx.Y() + kPetrolSparkRows * up.y);
                if (n >= 0 && ctx.Cell(n).substanceState != SubstanceState::Solid) {
                    BaseElement& spark = ctx.ReadNeighbour(n);
                    spark.SetBaseInfo(ET::spark, job.Color32Spark[0]);
                    spark.para4 = ctx.DrawInt(1, kPetrolSparkMaxStep);
                    ctx.StoreNeighbour();
                }
                ctx.StoreVisited();
                return ctx.EndVisit();
            }
            self.para5 = 1;
            ctx.StoreVisited();
            caughtFire = true;
        }
    }
    if (self.para5 != 0) {
        ctx.ReadVisited();
        // para3 is the burning time left, tested before it is counted, so petrol with 1 left still
        // lights its ring on this visit and becomes air on the next.
        if (self.para3 < 1) {
            self.SetBaseInfo(ET::air, job.Color32Air[0]);
            ctx.StoreVisited();
            return ctx.EndVisit();
        }
        VisitContext::CountDown(self.para3);
        ctx.StoreVisited();
        ctx.ScanRing([&](int32_t n, int32_t) {
            if (ctx.KindAt(n) == ET::air) {
                BaseElement& fire = ctx.ReadNeighbour(n);
                fire.SetBaseInfo(ET::fire, ctx.DrawColour(job.Color32Fire));
                fire.para1 = 1;
                ctx.StoreNeighbour();
            }
            // Returning false keeps the scan going, so fire fills every air cell of the ring, not
            // just the first.
            return false;
        });
        // Petrol that caught fire on this visit has already lit its ring but does not flow; from
        // the next visit on it burns and flows.
        if (caughtFire) {
            return ctx.EndVisit();
        }
    }
    LiquidFlow(ctx, kPetrolMotion);
    ctx.EndVisit();
}

void NaOHRule(VisitContext& ctx)
{
    const TranformationTileJob& job = ctx.Job();
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para3);
    VisitContext::CountDown(self.para5);
    ctx.StoreVisited();
    LiquidFlow(ctx, kNaOHMotion);

    ctx.ReadVisited();
    // As with acid, the flow may have left another kind here, and only a NaOH cell whose para3 has
    // run out may mix or react.
    if (self.elementType != ET::NaOH || self.para3 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para3, NaOHConfig::MinDelayDiffuse, NaOHConfig::MaxDelayDiffuse);
    ctx.StoreVisited();
    const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
    if (n < 0) {
        return ctx.EndVisit();
    }
    const ET kind = ctx.KindAt(n);
    if (kind == ET::water || kind == ET::NaOH) {
        ctx.SwapWithNeighbour(n);
    } else if (kind == ET::acid) {
        // Neutralised in place: the base becomes salt, the acid water.
        self.SetBaseInfo(ET::NaCl, ctx.DrawColour(job.Color32NaCl));
        BaseElement& other = ctx.ReadNeighbour(n);
        other.SetBaseInfo(ET::water, ctx.DrawColour(job.Color32Water));
        // The reaction changes two separate copies, so both must be stored; with only one written,
        // the board would keep either the base or the acid unreacted.
        ctx.StoreVisited();
        ctx.StoreNeighbour();
    }
    ctx.EndVisit();
}

} // namespace

void RegisterLiquidRules(RuleTable& table)
{
    table.Set(ET::water, WaterRule);
    table.Set(ET::acid, AcidRule);
    table.Set(ET::petrol, PetrolRule);
    table.Set(ET::NaOH, NaOHRule);
}
