#include "MainGame/Scripts/ElementConfig/FreezeSolidConfig.h"
#include "MainGame/Scripts/ElementConfig/GlassConfig.h"
#include "MainGame/Scripts/ElementConfig/MeltingGlassConfig.h"
#include "MainGame/Scripts/ElementConfig/SnowConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/HeatConduction.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidFlow.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;
using namespace HeatConduction;

constexpr LiquidMotion kMeltingGlassMotion = LiquidMotion::Of<MeltingGlassConfig>().OwnKindLevel();

constexpr int32_t kSnowThawTemperature = 200;   // a neighbour this hot thaws snow at once
constexpr int32_t kFrozenFeelsHeatAt = 301;     // a neighbour this hot thaws a frozen cell
constexpr int32_t kFreezeSpreadsBelow = -100;   // a frozen cell colder than this spreads
// A cell frozen by the spread: its temperature is the source's + kFrozenWarmer + [0, 40);
// its thaw timer the source's − kFrozenSooner − [0, 22); the source's own thaw timer grows by
// its spread delay + kSourceLater + [0, 25).
constexpr int32_t kFrozenWarmer = 35;
constexpr int32_t kFrozenSooner = 3;
constexpr int32_t kSourceLater = 5;

// Ice thaws only while it touches something other than ice; a burning neighbour halves what
// is left of its thaw timer instead.
void IceRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    bool touched = false;
    bool burnt = false;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.elementType == ET::ice) {
            return false;
        }
        if (other.isFire) {
            burnt = true;
            return true;
        }
        touched = true;
        return false;
    });
    if (burnt) {
        self.para0 = (self.para0 - 1) / 2;
        ctx.StoreVisited();
    } else if (touched) {
        VisitContext::CountDown(self.para0);
        ctx.StoreVisited();
    }
    if (self.para0 <= 0) {
        ctx.Retype(ET::water, ctx.Job().Color32Water);
    }
    ctx.EndVisit();
}

// para1 fall timer, para0 cross timer, para2 thaw timer, para3 slide timer.
void SnowRule(VisitContext& ctx)
{
    using C = SnowConfig;
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    VisitContext::CountDown(self.para2);
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.temperature >= kSnowThawTemperature || other.isFire) {
            self.para2 = 0;
            return true;
        }
        return false;
    });
    ctx.StoreVisited();
    if (self.para2 <= 0) {
        ctx.Retype(ET::water, ctx.Job().Color32Water);
        return ctx.EndVisit();
    }

    const int32_t down = ctx.Neighbour(GD::Down);
    const bool freeBelow = ctx.CanDisplace(down);
    if (self.para1 <= 0) {
        ctx.ReArm(self.para1, C::MinDelayFall, C::MaxDelayFall);
        ctx.StoreVisited();
        if (freeBelow) {
            ctx.SwapWithNeighbour(down);
            return ctx.EndVisit();
        }
    }
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, C::MinDelayMoveCross, C::MaxDelayMoveCross);
        ctx.StoreVisited();
        if (freeBelow) {
            // Drifting while it falls: into any lighter cell beside it, whatever its state.
            const bool leftFirst = ctx.DrawPercent() < 50;
            for (GD side : {leftFirst ? GD::Left : GD::Right, leftFirst ? GD::Right : GD::Left}) {
                const int32_t n = ctx.Neighbour(side);
                if (n >= 0 && ctx.Cell(n).density < self.density) {
                    ctx.SwapWithNeighbour(n);
                    return ctx.EndVisit();
                }
            }
            return ctx.EndVisit();
        }
    }
    if (freeBelow) {
        return ctx.EndVisit();
    }
    const bool slide = VisitContext::CountDown(self.para3);
    ctx.StoreVisited();
    if (!slide) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para3, C::MinDelayMoveDiagonal, C::MaxDelayMoveDiagonal);
    ctx.StoreVisited();
    const bool leftFirst = ctx.DrawPercent() < 50;
    for (GD side : {leftFirst ? GD::DownLeft : GD::DownRight, leftFirst ? GD::DownRight : GD::DownLeft}) {
        const int32_t n = ctx.Neighbour(side);
        if (ctx.CanDisplace(n)) {
            ctx.SwapWithNeighbour(n);
            return ctx.EndVisit();
        }
    }
    ctx.EndVisit();
}

bool FeelsHeat(const BaseElement& cell)
{
    return cell.isFire || cell.temperature >= kFrozenFeelsHeatAt;
}

// para4 spread timer, para5 thaw timer; para0 … para3 hold the kind and colour it froze from.
void FreezeSolidRule(VisitContext& ctx)
{
    using C = FreezeSolidConfig;
    BaseElement& self = ctx.visited;
    const bool spread = VisitContext::CountDown(self.para4);
    VisitContext::CountDown(self.para5);
    ctx.StoreVisited();

    if (spread && self.temperature < kFreezeSpreadsBelow) {
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour((ctx.DrawInt(0, VisitContext::kRingStartDraw) + k) % 8);
            if (n < 0) {
                continue;
            }
            if (!CanFreeze(ctx, n)) {
                if (FeelsHeat(ctx.Cell(n))) {
                    self.para5 = 0;
                }
                continue;
            }
            BaseElement& frozen = FreezeNeighbour(ctx, n);
            frozen.temperature = ctx.DrawInt(0, 40) + self.temperature + kFrozenWarmer;
            frozen.para5 = self.para5 - ctx.DrawInt(0, 22) - kFrozenSooner;
            ctx.StoreNeighbour();
            self.para5 = self.para5 + ctx.DrawInt(0, 25) + self.para4 + kSourceLater;
            ctx.ReArm(self.para4, C::MinDelayFreeze, C::MaxDelayFreeze);
            ctx.StoreVisited();
            break;
        }
    }

    if (self.para5 > 0) {
        return ctx.EndVisit();
    }
    // A stored kind that names no kind (a damaged save) thaws like frozen water rather than
    // becoming an impossible cell.
    if (self.para0 == static_cast<int32_t>(ET::water) || !IsValidElementType(self.para0)) {
        self.SetBaseInfo(ET::ice, ctx.Job().Color32Ice[0]);
    } else {
        const Color32 old{static_cast<uint8_t>(self.para1), static_cast<uint8_t>(self.para2),
            static_cast<uint8_t>(self.para3), 255};
        self.SetBaseInfo(static_cast<ET>(self.para0), old);
    }
    ctx.StoreVisited();
    ctx.EndVisit();
}

// Glass warms beside heat and melts only beside a cell hotter than TemperatureMelt that is not
// meltingGlass, on a visit on which its melting timer para0 has run out.
void GlassRule(VisitContext& ctx)
{
    using C = GlassConfig;
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para0);
    ctx.StoreVisited();

    int32_t running = self.temperature;
    bool heated = false;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (self.para0 <= 0 && other.temperature > C::TemperatureMelt && other.elementType != ET::meltingGlass) {
            self.SetBaseInfo(ET::meltingGlass, ctx.Job().Color32MeltingGlass[0]);
            ctx.StoreVisited();
            return true;
        }
        if (other.temperature > running && other.temperature > kWarmNeighbour) {
            running = other.temperature - kGlassNeighbourLoss;
            heated = true;
        }
        if (other.elementType == ET::fire) {
            running = kFireHeat;
            heated = true;
        }
        return false;
    });
    if (!heated) {
        return ctx.EndVisit();
    }
    // A cell that melted after being heated goes on here as meltingGlass.
    if (VisitContext::CountDown(self.paraConductivity)) {
        self.temperature = running;
        self.paraConductivity = self.thermalConductivity;
    }
    if (self.temperature >= kCoolingFrom) {
        self.temperature -= kCoolingStep;
    }
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, C::MinDelayMelting, C::MaxDelayMelting);
    }
    ctx.StoreVisited();
    ctx.EndVisit();
}

// Flows with the lava variant of the levelling walk and sets into glass.
void MeltingGlassRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para3);
    if (self.para3 <= 0) {
        self.SetBaseInfo(ET::glass, ctx.Job().Color32Glass[0]);
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    ctx.StoreVisited();
    LiquidFlow(ctx, kMeltingGlassMotion, false);
    ctx.EndVisit();
}

} // namespace

void RegisterHotColdRules(RuleTable& table)
{
    table.Set(ET::ice, IceRule);
    table.Set(ET::snow, SnowRule);
    table.Set(ET::freezeSolid, FreezeSolidRule);
    table.Set(ET::glass, GlassRule);
    table.Set(ET::meltingGlass, MeltingGlassRule);
}
