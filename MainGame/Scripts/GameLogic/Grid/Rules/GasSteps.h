#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// The kind of cell n read from its cell summary, which the toolkit keeps in step with the
// records; cheaper than opening the record when only the kind is tested.
inline ElementType SummaryKind(const VisitContext& ctx, int32_t n)
{
    return static_cast<ElementType>(ctx.Job().cellSummaries[n].kind);
}

// What a rising gas may climb into.
enum class RiseInto {
    AnyGas, // vapor, acidGas: any Gas cell above, whatever its density
    Air,    // methane, neon, Nitrogen, mercuryVapor
};

// Each step starts with the board holding the visited copy and stores only the timer it
// re-arms, which leaves the board as a whole store would. They are inlined into each gas rule,
// where their delays are constants.
//
// RiseStep: only when the rise timer para0 has run out, re-arm it from [min, max), store, and
// swap with Up when Up passes the rise test. DriftStep: re-arm the drift timer para1 from
// [min, max), store, and swap with one drawn side when it is air. SlantStep: only when the slant
// timer para2 has run out, re-arm it with one draw from [min, max), store, and, under a Gas
// cell, swap with the first air cell of UpLeft/UpRight (order drawn). Each returns true when the
// cell moved (the visit ends).

namespace GasStepParts {

[[gnu::always_inline]] inline bool IsAir(const VisitContext& ctx, int32_t n)
{
    return n >= 0 && SummaryKind(ctx, n) == ElementType::air;
}

[[gnu::always_inline]] inline bool IsGas(const VisitContext& ctx, int32_t n)
{
    return n >= 0 && ctx.Cell(n).substanceState == SubstanceState::Gas;
}

// Swaps with cell n when it is air. True when the cell moved.
[[gnu::always_inline]] inline bool SwapIfAir(VisitContext& ctx, int32_t n)
{
    if (!IsAir(ctx, n)) {
        return false;
    }
    ctx.SwapWithNeighbourAsStored(n);
    return true;
}

} // namespace GasStepParts

[[gnu::always_inline]] inline bool RiseStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay, RiseInto into)
{
    using namespace GasStepParts;
    using GD = GravityDirection;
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

[[gnu::always_inline]] inline bool DriftStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay)
{
    using namespace GasStepParts;
    using GD = GravityDirection;
    ctx.ReArm(ctx.visited.para1, minDelay, maxDelay);
    ctx.StoreVisitedPara(&BaseElement::para1);
    return SwapIfAir(ctx, ctx.Neighbour(ctx.DrawPercent() < 50 ? GD::Left : GD::Right));
}

[[gnu::always_inline]] inline bool SlantStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay)
{
    using namespace GasStepParts;
    using GD = GravityDirection;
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
    return SwapIfAir(ctx, first) || SwapIfAir(ctx, second);
}

template <class Config>
bool RiseStep(VisitContext& ctx, RiseInto into)
{
    return RiseStep(ctx, Config::MinDelayFlyUp, Config::MaxDelayFlyUp, into);
}
template <class Config>
bool DriftStep(VisitContext& ctx)
{
    return DriftStep(ctx, Config::MinDelayCross, Config::MaxDelayCross);
}
