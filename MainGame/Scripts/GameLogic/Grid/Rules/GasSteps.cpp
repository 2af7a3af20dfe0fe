/*
 * Moves a gas cell by at most one swap per step: straight up, sideways or diagonally up. Each step
 * has its own timer in the visited copy, re-armed and written to the board before the target is
 * tested, so a blocked try costs a fresh delay just as a successful one does.
 */
#include "MainGame/Scripts/GameLogic/Grid/Rules/GasSteps.h"

#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using GD = GravityDirection;

bool IsAir(const VisitContext& ctx, int32_t n)
{
    // An off-board neighbour has a negative index, so the sign is tested before the summary is
    // read.
    return n >= 0 && SummaryKind(ctx, n) == ElementType::air;
}

bool IsGas(const VisitContext& ctx, int32_t n)
{
    return n >= 0 && ctx.Cell(n).substanceState == SubstanceState::Gas;
}

} // namespace

bool RiseStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay, RiseInto into)
{
    if (ctx.visited.para0 > 0) {
        return false;
    }
    ctx.ReArm(ctx.visited.para0, minDelay, maxDelay);
    ctx.StoreVisitedPara(&BaseElement::para0);
    const int32_t up = ctx.Neighbour(GD::Up);
    if (into == RiseInto::AnyGas ? IsGas(ctx, up) : IsAir(ctx, up)) {
        ctx.SwapWithNeighbourAsStored(up);
        return true;
    }
    return false;
}

bool DriftStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay)
{
    // Unlike the rise and slant steps, this one does not test its timer, so the caller must call
    // it only when para1 has run out.
    ctx.ReArm(ctx.visited.para1, minDelay, maxDelay);
    ctx.StoreVisitedPara(&BaseElement::para1);
    const int32_t side = ctx.Neighbour(ctx.DrawPercent() < 50 ? GD::Left : GD::Right);
    if (IsAir(ctx, side)) {
        ctx.SwapWithNeighbourAsStored(side);
        return true;
    }
    return false;
}

bool SlantStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay)
{
    if (ctx.visited.para2 > 0) {
        return false;
    }
    ctx.ReArm(ctx.visited.para2, minDelay, maxDelay);
    ctx.StoreVisitedPara(&BaseElement::para2);
    if (!IsGas(ctx, ctx.Neighbour(GD::Up))) {
        return false;
    }
    const bool leftFirst = ctx.DrawPercent() < 50;
    const int32_t first = ctx.Neighbour(leftFirst ? GD::UpLeft : GD::UpRight);
    const int32_t second = ctx.Neighbour(leftFirst ? GD::UpRight : GD::UpLeft);
    if (IsAir(ctx, first)) {
        ctx.SwapWithNeighbourAsStored(first);
        return true;
    }
    // The other slant is tried without a new draw, so the draw settles only which side is
    // preferred.
    if (IsAir(ctx, second)) {
        ctx.SwapWithNeighbourAsStored(second);
        return true;
    }
    return false;
}
