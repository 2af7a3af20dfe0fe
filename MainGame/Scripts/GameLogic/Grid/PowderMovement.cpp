#include "MainGame/Scripts/GameLogic/Grid/PowderMovement.h"

#include "MainGame/Scripts/ElementConfig/SandConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/MoveFrame.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// Runs while the visited copy equals the board cell (right after the visit began or after
// ReadVisited). The steps read only the summaries of the cells below, never the visited cell's
// own record, so the stores between the steps can wait: the visit ends either with a swap, which
// writes both whole records, or with a store of the two timers, the only fields it changed. The
// board ends exactly as with a store after every step.
void Move(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const MoveFrame frame(ctx);

    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);

    // FallStep
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, SandConfig::MinDelayFall, SandConfig::MaxDelayFall);
        const int32_t down = frame.Displaceable(GravityDirection::Down);
        if (down != VisitContext::kOffBoard) {
            ctx.SwapWithNeighbourAsStored<&BaseElement::para0, &BaseElement::para1>(down);
            return ctx.EndVisit();
        }
    }

    // SlideStep
    if (self.para1 <= 0) {
        self.para1 = SandConfig::DelayMoveDiagonal;
        const bool leftFirst = ctx.DrawPercent() < 50;
        int32_t target = frame.Displaceable(leftFirst ? GravityDirection::DownLeft : GravityDirection::DownRight);
        if (target == VisitContext::kOffBoard) {
            target = frame.Displaceable(leftFirst ? GravityDirection::DownRight : GravityDirection::DownLeft);
        }
        if (target != VisitContext::kOffBoard) {
            ctx.SwapWithNeighbourAsStored<&BaseElement::para0, &BaseElement::para1>(target);
            return ctx.EndVisit();
        }
    }
    ctx.StoreVisitedPara(&BaseElement::para0); // StoreVisited
    ctx.StoreVisitedPara(&BaseElement::para1);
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
