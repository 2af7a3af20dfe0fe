#include "MainGame/Scripts/GameLogic/Grid/TranformationTileJob.h"

#include <cstddef>
#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// The pass dispatches on the one-byte kind codes beside the records (small enough to stay in
// cache), so a cell without a rule (air above all) costs no record read. The visit order is
// known in advance: the code kFarAhead steps ahead is asked for early, and, once it is in cache
// (kNearAhead steps ahead), the record of a cell with a rule and the summaries of the row below.
constexpr int32_t kFarAhead = 64;
constexpr int32_t kNearAhead = 16;

} // namespace

void TranformationTileJob::Execute()
{
    Execute(RuleTable::Default());
}

void TranformationTileJob::Execute(const RuleTable& table)
{
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > INT32_MAX) {
        return;
    }
    const int32_t n = width * height;
    // (rdNumber + shuffleIndexs[i]) mod n, with the shift reduced once.
    int32_t shift = rdNumber % n;
    if (shift < 0) {
        shift += n;
    }
    const auto visitIndex = [&](int32_t step) {
        const int32_t index = shift + shuffleIndexs[step];
        return index >= n ? index - n : index;
    };

    // Visit indices are worked out once, kFarAhead steps early, and kept in a small ring.
    constexpr int32_t kRingSize = 128;
    static_assert(kFarAhead < kRingSize && (kRingSize & (kRingSize - 1)) == 0);
    int32_t ring[kRingSize];
    const int32_t lead = n < kFarAhead ? n : kFarAhead;
    for (int32_t j = 0; j < lead; ++j) {
        ring[j] = visitIndex(j);
    }

    VisitContext ctx(*this);
    const auto step = [&]<bool kLookFar, bool kLookNear>(int32_t i) {
        if constexpr (kLookFar) {
            const int32_t far = visitIndex(i + kFarAhead);
            ring[(i + kFarAhead) & (kRingSize - 1)] = far;
            __builtin_prefetch(&cellKinds[far]);
        }
        if constexpr (kLookNear) {
            // Branch-free: a cell without a rule prefetches a line that is already in cache.
            const int32_t ahead = ring[(i + kNearAhead) & (kRingSize - 1)];
            const auto hasRule = static_cast<uintptr_t>(table.GetByCode(cellKinds[ahead]) != nullptr);
            const auto mask = uintptr_t{0} - hasRule;
            const auto real = reinterpret_cast<uintptr_t>(arrayTiles + ahead);
            const auto idle = reinterpret_cast<uintptr_t>(arrayTiles);
            const auto* record = reinterpret_cast<const char*>((real & mask) | (idle & ~mask));
            __builtin_prefetch(record);
            __builtin_prefetch(record + sizeof(BaseElement) - 1);
            // The summaries of the row below, which the movement test reads.
            const int32_t below = ahead >= width + 1 ? ahead - width - 1 : 0;
            const auto* row = reinterpret_cast<const char*>(cellSummaries + (below & static_cast<int32_t>(mask)));
            __builtin_prefetch(row);
            __builtin_prefetch(row + 2 * sizeof(CellSummary));
        }
        const int32_t index = ring[i & (kRingSize - 1)];
        const RuleFn rule = table.GetByCode(cellKinds[index]);
        if (rule != nullptr) {
            ctx.Begin(i, index);
            rule(ctx);
        }
    };
    // The bulk of the steps look both ways; the last ones have less ahead of them.
    int32_t i = 0;
    for (; i < n - kFarAhead; ++i) {
        step.template operator()<true, true>(i);
    }
    for (; i < n - kNearAhead; ++i) {
        step.template operator()<false, true>(i);
    }
    for (; i < n; ++i) {
        step.template operator()<false, false>(i);
    }
}
