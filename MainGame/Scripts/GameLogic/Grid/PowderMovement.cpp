#include "MainGame/Scripts/GameLogic/Grid/PowderMovement.h"

#include "MainGame/Scripts/ElementConfig/SandConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

void PowderMovement(VisitContext& ctx)
{
    ctx.ReadVisited();
    VisitContext::CountDown(ctx.visited.para0);
    VisitContext::CountDown(ctx.visited.para1);
    ctx.StoreVisited();
    if (ctx.FallStep<SandConfig>()) {
        return ctx.EndVisit();
    }
    ctx.SlideStep<SandConfig>();
    ctx.EndVisit();
}
