/*
 * Gives gas cells their per-visit behaviour: one rule function for each kind, entered in the rule
 * table at the end. A rule first settles what may change the cell or its neighbours, such as
 * expiry, condensing, catching fire, lighting up or smothering, and then tries to move it. Vapours
 * and light gases rise and drift through shared motion steps, while carbon dioxide sinks and
 * spreads by its own code. The state between visits lives in the cell's para fields, whose meaning
 * differs from kind to kind. Timers are stored before a move is tried, so the board matches the
 * visited copy when cells swap.
 */
#include "MainGame/Scripts/ElementConfig/AcidgasConfig.h"
#include "MainGame/Scripts/ElementConfig/CarbonDioxideConfig.h"
#include "MainGame/Scripts/ElementConfig/MercuryVaporConfig.h"
#include "MainGame/Scripts/ElementConfig/MethaneConfig.h"
#include "MainGame/Scripts/ElementConfig/NeonConfig.h"
#include "MainGame/Scripts/ElementConfig/NitrogenConfig.h"
#include "MainGame/Scripts/ElementConfig/VaporConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/GasSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;

constexpr int32_t kCondensePercent = 15; // a vapour or acid gas cell under its ceiling condenses
constexpr int32_t kMethaneFireLife = 40; // visits the fire of lit methane lives
constexpr int32_t kGlowWaveFrames = 50;  // a dark glowing gas forgets the wave it saw after this

bool IsSmallCreature(ET kind)
{
    return kind == ET::ant || kind == ET::fish || kind == ET::butterfly;
}

// The gas rules keep the board holding the visited copy between their steps, so a store after a
// step that changed only timers writes just those fields (the same board as a whole store).

// Starts with the board holding the visited copy.
void CountDownMotionTimers(VisitContext& ctx)
{
    VisitContext::CountDown(ctx.visited.para0);
    VisitContext::CountDown(ctx.visited.para1);
    // For vapor and acidGas para2 is the lifetime, so this count also ages the cell.
    VisitContext::CountDown(ctx.visited.para2);
    ctx.StoreVisitedPara(&BaseElement::para0);
    ctx.StoreVisitedPara(&BaseElement::para1);
    ctx.StoreVisitedPara(&BaseElement::para2);
}

// vapor and acidGas: live out their lifetime para2, condense under a ceiling, rise into any gas
// and drift; they never slant.
template <class Config>
void CondensingGasRule(VisitContext& ctx, bool (*isCeiling)(const VisitContext&, int32_t), ET condensesInto,
    const PaletteView& condensedPalette)
{
    BaseElement& self = ctx.visited;
    // Tested before this visit's countdown, so a cell whose para2 runs out below still gets its
    // move and turns to air on its next visit.
    if (self.para2 < 1) {
        self.SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    bool condensed = false;
    // The percent draw is taken only under a ceiling; a draw of 14 condenses, 15 does not.
    if (isCeiling(ctx, ctx.Neighbour(GD::Up)) && ctx.DrawPercent() < kCondensePercent) {
        ctx.ReadVisited();
        ctx.Retype(condensesInto, condensedPalette);
        condensed = true;
    }
    CountDownMotionTimers(ctx);
    // A cell that has just condensed still gets its timers counted and this rise attempt; only the
    // drift below is closed to it.
    if (RiseStep<Config>(ctx, RiseInto::AnyGas)) {
        return ctx.EndVisit();
    }
    if (condensed || self.para1 > 0) {
        return ctx.EndVisit();
    }
    DriftStep<Config>(ctx);
    ctx.EndVisit();
}

bool IsSolidCeiling(const VisitContext& ctx, int32_t up)
{
    // No cell above counts as a ceiling. The index test must come first, so that a negative index
    // is never used to read a cell.
    return up < 0 || ctx.Cell(up).substanceState == SubstanceState::Solid;
}

// Vapor also condenses under methane, neon or Nitrogen, though it may rise into a gas as well: the
// condensing draw comes first. The index is known to be valid at KindAt, because a negative one
// has already returned true.
bool IsVaporCeiling(const VisitContext& ctx, int32_t up)
{
    if (IsSolidCeiling(ctx, up)) {
        return true;
    }
    const ET kind = ctx.KindAt(up);
    return kind == ET::methane || kind == ET::neon || kind == ET::Nitrogen;
}

void VaporRule(VisitContext& ctx)
{
    CondensingGasRule<VaporConfig>(ctx, IsVaporCeiling, ET::water, ctx.Job().Color32Water);
}

// Unlike vapor, acid gas does not condense under other gases, only under a solid or the board's
// edge.
void AcidGasRule(VisitContext& ctx)
{
    CondensingGasRule<AcidgasConfig>(ctx, IsSolidCeiling, ET::acid, ctx.Job().Color32Acid);
}

// Rise into air, drift when the drift timer ran out, slant on the slant timer; the slant re-arm
// of methane, neon and Nitrogen always gives MinDelayDiagonal but still takes one draw.
template <class Config>
void RisingGasMotion(VisitContext& ctx, int32_t slantMax)
{
    // At most one of the three moves happens in a visit: a successful rise or drift returns before
    // the next is tried.
    CountDownMotionTimers(ctx);
    if (RiseStep<Config>(ctx, RiseInto::Air)) {
        return;
    }
    if (ctx.visited.para1 <= 0 && DriftStep<Config>(ctx)) {
        return;
    }
    SlantStep(ctx, Config::MinDelayDiagonal, slantMax);
}

void MethaneRule(VisitContext& ctx)
{
    bool burning = false;
    // The lambda returns the value it assigns, so the scan stops at the first burning neighbour
    // and the flag stays true.
    ctx.ScanRing([&](int32_t n, int32_t) { return burning = ctx.Cell(n).isFire; });
    if (burning) {
        ctx.ReadVisited();
        ctx.visited.SetBaseInfo(ET::fire, ctx.DrawColour(ctx.Job().Color32Fire));
        // The fire rule counts para0 down and turns the cell to air when it runs out, so this sets
        // how long the fire lasts.
        ctx.visited.para0 = kMethaneFireLife;
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    RisingGasMotion<MethaneConfig>(ctx, MethaneConfig::MinDelayDiagonal);
    ctx.EndVisit();
}

// neon and Nitrogen light up beside thunder or a lit cell of a higher wave, for a few visits.
template <class Config>
void GlowingGasRule(VisitContext& ctx, const PaletteView& palette)
{
    // para4 is 1 while lit, para3 is the light time left, para5 the last wave seen and para6 the
    // count of dark visits. The wave outlives the light, which stops neighbours relighting each
    // other: a cell at wave 0 beside thunder takes wave 1, its dark neighbour at 0 copies 1, and
    // once the first goes dark, the neighbour's 1 is not above its own 1. After 50 dark visits the
    // wave returns to 0 and the cell can answer low waves again.
    BaseElement& self = ctx.visited;
    if (self.para4 != 0) {
        self.para6 = 0;
    } else if (++self.para6 >= kGlowWaveFrames) {
        self.para6 = 0;
        self.para5 = 0;
    }
    ctx.StoreVisitedPara(&BaseElement::para6);
    ctx.StoreVisitedPara(&BaseElement::para5);

    if (self.para4 == 1) {
        // A cell whose light ends here does not look for a new one until its next visit. Its
        // colour and flag change too, hence the whole store.
        if (VisitContext::CountDown(self.para3)) {
            self.para4 = 0;
            self.color = palette[0];
            ctx.StoreVisited();
        } else {
            ctx.StoreVisitedPara(&BaseElement::para3);
        }
    } else {
        bool lit = false;
        int32_t wave = 0;
        // The first match in ring order decides, even if a later neighbour has a higher wave.
        // Thunder gives one more than the cell's own wave, so it can relight a cell that has
        // already seen one. The kind is checked before para4 and para5, since other kinds use
        // those fields differently.
        ctx.ScanRing([&](int32_t n, int32_t) {
            const ET kind = SummaryKind(ctx, n);
            if (kind == ET::thunder) {
                wave = self.para5 + 1;
                lit = true;
            } else if ((kind == ET::neon || kind == ET::Nitrogen) && ctx.Cell(n).para4 == 1 &&
                ctx.Cell(n).para5 > self.para5) {
                wave = ctx.Cell(n).para5;
                lit = true;
            }
            return lit;
        });
        if (lit) {
            ctx.ReadVisited();
            self.para4 = 1;
            self.color = palette[1];
            self.para5 = wave;
            self.para3 = ctx.DrawInt(Config::MinTimeLight, Config::MaxTimeLight);
            ctx.StoreVisited();
        }
    }
    // Lit or dark, the gas moves in the same way.
    RisingGasMotion<Config>(ctx, Config::MinDelayDiagonal);
    ctx.EndVisit();
}

void NeonRule(VisitContext& ctx)
{
    GlowingGasRule<NeonConfig>(ctx, ctx.Job().Color32Neon);
}

void NitrogenRule(VisitContext& ctx)
{
    GlowingGasRule<NitrogenConfig>(ctx, ctx.Job().Color32Nitrogen);
}

bool IsColdKind(ET kind)
{
    return kind == ET::ice || kind == ET::snow || kind == ET::liquidNitrogen || kind == ET::Nitrogen ||
        kind == ET::freezeSolid;
}

void MercuryVaporRule(VisitContext& ctx)
{
    const TranformationTileJob& job = ctx.Job();
    BaseElement& self = ctx.visited;
    // para3 is the time left before the vapour turns to mercury.
    VisitContext::CountDown(self.para3);
    ctx.StoreVisitedPara(&BaseElement::para3);
    ctx.ScanRing([&](int32_t n, int32_t) {
        const ET kind = SummaryKind(ctx, n);
        if (IsColdKind(kind)) {
            if (ctx.DrawPercent() < MercuryVaporConfig::PercentCondenseCold) {
                // Ending the timer makes the cell condense in this same visit, after the scan.
                // Each cold neighbour has its own draw, so more of them make condensing likelier.
                self.para3 = 0;
                ctx.StoreVisitedPara(&BaseElement::para3);
            }
        } else if (IsSmallCreature(kind)) {
            if (ctx.DrawPercent() < MercuryVaporConfig::PercentPoison) {
                ctx.RetypeNeighbour(n, ET::ash, job.Color32Ash);
            }
        }
        // The scan goes round the whole ring, so creatures after a cold neighbour still get their
        // poison draw.
        return false;
    });
    if (self.para3 <= 0) {
        ctx.Retype(ET::mercury, job.Color32Mercury);
        return ctx.EndVisit();
    }
    // With the maximum delay passed here, the slant re-arm can vary, unlike that of the other
    // rising gases.
    RisingGasMotion<MercuryVaporConfig>(ctx, MercuryVaporConfig::MaxDelayDiagonal);
    ctx.EndVisit();
}

bool IsLighterGas(const VisitContext& ctx, int32_t n)
{
    // The comparison is strict, so gases of equal density do not trade places.
    return n >= 0 && ctx.Cell(n).substanceState == SubstanceState::Gas && ctx.Cell(n).density < ctx.visited.density;
}

void CarbonDioxideRule(VisitContext& ctx)
{
    using C = CarbonDioxideConfig;
    const TranformationTileJob& job = ctx.Job();
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para3);
    ctx.StoreVisitedPara(&BaseElement::para3);
    // Checked after the countdown, so a cell whose life ends in this visit becomes air without
    // smothering, choking or moving.
    if (self.para3 < 1) {
        self.SetBaseInfo(ET::air, job.Color32Air[0]);
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    ctx.ScanRing([&](int32_t n, int32_t) {
        const ET kind = SummaryKind(ctx, n);
        if (kind == ET::fire || kind == ET::flame) {
            // Each neighbouring flame has its own draw, so one visit can put out several.
            if (ctx.DrawPercent() < C::PercentSmother) {
                ctx.ReadNeighbour(n).SetBaseInfo(ET::air, job.Color32Air[0]);
                ctx.StoreNeighbour();
            }
        } else if (IsSmallCreature(kind)) {
            if (ctx.DrawPercent() < C::PercentChoke) {
                ctx.RetypeNeighbour(n, ET::ash, job.Color32Ash);
            }
        }
        return false;
    });

    // It sinks and spreads through lighter gases only.
    const bool fallRanOut = VisitContext::CountDown(self.para0);
    ctx.StoreVisitedPara(&BaseElement::para0);
    if (fallRanOut) {
        // The timer is re-armed even if the fall is blocked; the blocked cell then goes on to the
        // spread below. A successful fall returns before the spread timer is counted.
        ctx.ReArm(self.para0, C::MinDelayFall, C::MaxDelayFall);
        ctx.StoreVisitedPara(&BaseElement::para0);
        const int32_t down = ctx.Neighbour(GD::Down);
        if (IsLighterGas(ctx, down)) {
            ctx.SwapWithNeighbourAsStored(down);
            return ctx.EndVisit();
        }
    }
    const bool spreadRanOut = VisitContext::CountDown(self.para1);
    ctx.StoreVisitedPara(&BaseElement::para1);
    if (!spreadRanOut) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para1, C::MinDelaySpread, C::MaxDelaySpread);
    ctx.StoreVisitedPara(&BaseElement::para1);
    // One draw picks the side for both pairs, and the lower diagonals come before the level cells.
    // A draw of 30 tries down-left, down-right, left, right; a draw of 50 starts each pair on the
    // right.
    const bool leftFirst = ctx.DrawPercent() < 50;
    const GD order[4] = {leftFirst ? GD::DownLeft : GD::DownRight, leftFirst ? GD::DownRight : GD::DownLeft,
        leftFirst ? GD::Left : GD::Right, leftFirst ? GD::Right : GD::Left};
    for (GD direction : order) {
        const int32_t n = ctx.Neighbour(direction);
        if (IsLighterGas(ctx, n)) {
            ctx.SwapWithNeighbourAsStored(n);
            return ctx.EndVisit();
        }
    }
    ctx.EndVisit();
}

} // namespace

// The condensing and glowing rules need a palette as well as the context, so small wrappers with
// the plain rule signature are registered in their place.
void RegisterGasRules(RuleTable& table)
{
    table.Set(ET::vapor, VaporRule);
    table.Set(ET::acidGas, AcidGasRule);
    table.Set(ET::methane, MethaneRule);
    table.Set(ET::neon, NeonRule);
    table.Set(ET::Nitrogen, NitrogenRule);
    table.Set(ET::mercuryVapor, MercuryVaporRule);
    table.Set(ET::carbonDioxide, CarbonDioxideRule);
}
