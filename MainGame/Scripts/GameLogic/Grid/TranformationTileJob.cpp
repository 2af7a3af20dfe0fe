#include "MainGame/Scripts/GameLogic/Grid/TranformationTileJob.h"

#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// How many steps ahead the pass asks for a cell: the order is known, so the record's cache line
// can be on its way while earlier visits run.
constexpr int32_t kPrefetchAhead = 16;

} // namespace

void TranformationTileJob::Execute()
{
    if (width <= 0 || height <= 0) {
        return;
    }
    const int32_t n = width * height;
    const RuleTable& table = RuleTable::Default();
    // (rdNumber + shuffleIndexs[i]) mod n, with the shift reduced once.
    int32_t shift = rdNumber % n;
    if (shift < 0) {
        shift += n;
    }
    const auto visitIndex = [&](int32_t step) {
        const int32_t index = shift + shuffleIndexs[step];
        return index >= n ? index - n : index;
    };

    VisitContext ctx(*this);
    const int32_t prefetchEnd = n > kPrefetchAhead ? n - kPrefetchAhead : 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i < prefetchEnd) {
            __builtin_prefetch(&arrayTiles[visitIndex(i + kPrefetchAhead)].elementType);
        }
        const int32_t index = visitIndex(i);
        const RuleFn rule = table.Get(arrayTiles[index].elementType);
        if (rule == nullptr) {
            continue;
        }
        ctx.Begin(i, index);
        rule(ctx);
    }
}
