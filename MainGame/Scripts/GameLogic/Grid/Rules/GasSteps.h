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
// re-arms, which leaves the board as a whole store would.
// Only when the rise timer para0 has run out: re-arm it from [min, max), store, and swap with
// Up when Up passes the rise test. True when the cell moved (the visit ends).
bool RiseStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay, RiseInto into);
// Re-arm the drift timer para1 from [min, max), store, and swap with one drawn side when it
// is air. True when the cell moved.
bool DriftStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay);
// Only when the slant timer para2 has run out: re-arm it with one draw from [min, max), store,
// and, under a Gas cell, swap with the first air cell of UpLeft/UpRight (order drawn).
bool SlantStep(VisitContext& ctx, int32_t minDelay, int32_t maxDelay);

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
