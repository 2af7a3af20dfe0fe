#include "MainGame/Scripts/GameLogic/Grid/PowderMovement.h"

#include "MainGame/Scripts/ElementConfig/SandConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// Runs while the visited copy equals the board cell (right after the visit began or after
// ReadVisited). The movement changes only the two timers before each store, so each StoreVisited
// here writes just the timer it changed, which leaves the board exactly as a whole-record store
// would.
void Move(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisitedPara(&BaseElement::para0); // StoreVisited
    ctx.StoreVisitedPara(&BaseElement::para1);

    // FallStep
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, SandConfig::MinDelayFall, SandConfig::MaxDelayFall);
        ctx.StoreVisitedPara(&BaseElement::para0); // StoreVisited
        const int32_t down = ctx.Neighbour(GravityDirection::Down);
        if (ctx.CanDisplace(down)) {
            ctx.SwapWithNeighbour(down);
            return ctx.EndVisit();
        }
    }

    // SlideStep
    if (self.para1 > 0) {
        return ctx.EndVisit();
    }
    self.para1 = SandConfig::DelayMoveDiagonal;
    ctx.StoreVisitedPara(&BaseElement::para1); // StoreVisited
    const bool leftFirst = ctx.DrawPercent() < 50;
    const int32_t first = ctx.Neighbour(leftFirst ? GravityDirection::DownLeft : GravityDirection::DownRight);
    const int32_t second = ctx.Neighbour(leftFirst ? GravityDirection::DownRight : GravityDirection::DownLeft);
    if (ctx.CanDisplace(first)) {
        ctx.SwapWithNeighbour(first);
    } else if (ctx.CanDisplace(second)) {
        ctx.SwapWithNeighbour(second);
    }
    ctx.EndVisit();
}

} // namespace

void PowderMovement(VisitContext& ctx)
{
    ctx.ReadVisited();
    Move(ctx);
}

void SandRule(VisitContext& ctx)
{
    Move(ctx);
}
