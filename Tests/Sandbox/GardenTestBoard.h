#pragma once

#include <cstdint>
#include <functional>

#include "Tests/Sandbox/SingleVisit.h"

// Helpers of the plant, creature and rot rule tests.
namespace GardenTest {

// The first frame number from `from` whose visit stream (step 0) gives draws that `accept`
// takes; the stream is handed over fresh.
inline int32_t FrameWhere(const std::function<bool(XorShift32&)>& accept, int32_t from = 1)
{
    for (int32_t rd = from;; ++rd) {
        XorShift32 stream(static_cast<uint32_t>(rd));
        if (accept(stream)) {
            return rd;
        }
    }
}

inline Color32 PaletteEntry(SingleVisitBoard& b, PaletteView JobPalettes::*palette, int32_t k)
{
    const TranformationTileJob job = b.board().MakeJob();
    return (job.*palette)[k];
}

// One visit of (x, y) as step 0 with the job's palettes changed by `tweak` first.
inline void VisitWith(SingleVisitBoard& b, int32_t x, int32_t y, int32_t rdNumber,
    const std::function<void(TranformationTileJob&)>& tweak)
{
    TranformationTileJob job = b.board().MakeJob();
    job.rdNumber = rdNumber;
    tweak(job);
    VisitContext ctx(job);
    ctx.Begin(0, x + y * b.board().Width());
    if (RuleFn rule = RuleTable::Default().Get(ctx.visited.elementType)) {
        rule(ctx);
    }
}

// Fills the rectangle [x0, x1) × [y0, y1) with `kind`.
inline void Fill(SingleVisitBoard& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ElementType kind)
{
    for (int32_t x = x0; x < x1; ++x) {
        for (int32_t y = y0; y < y1; ++y) {
            b.Put(x, y, kind);
        }
    }
}

} // namespace GardenTest
