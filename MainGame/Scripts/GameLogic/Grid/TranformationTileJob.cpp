#include "MainGame/Scripts/GameLogic/Grid/TranformationTileJob.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/ElementBaseTable.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// The pass dispatches on the one-byte kind codes beside the records (small enough to stay in
// cache), so a cell without a rule (air above all) costs no record read. The visit order is
// known in advance, so the steps run in blocks: while a block is visited, the records of the
// next block's cells that have a rule, and the summaries of the row below them, are already on
// their way. The hints read kinds a block early; a kind that changes meanwhile only makes a
// hint useless, never a result different.
constexpr int32_t kBlock = 32;

// What the prefetch step knows of a kind code, in one byte: whether the kind has a rule (its
// record is asked for) and, beside the row below, which every moving kind tests, the summaries
// of the rows its rule tests as well: liquids and gases their own row (the sideways moves) and
// the row above (the heat scan of every liquid cell, which all run in the same frame, and the
// gases' rise). One table read per cell, so a kind that gets no extra row pays nothing for them.
constexpr uint8_t kHasRule = 1;
constexpr uint8_t kSameRow = 2;
constexpr uint8_t kRowAbove = 4;

std::array<uint8_t, 256> MakeRowHints()
{
    std::array<uint8_t, 256> hints{};
    for (int32_t code = 0; code < kElementTypeCount; ++code) {
        const ElementBaseInfo* base = FindElementBaseInfo(static_cast<ElementType>(code));
        if (base == nullptr) {
            continue;
        }
        const SubstanceState state = base->substanceState;
        const bool flows = state == SubstanceState::Liquid || state == SubstanceState::Gas;
        hints[static_cast<size_t>(code)] = flows ? kSameRow | kRowAbove : 0;
    }
    return hints;
}

const std::array<uint8_t, 256> kRowHints = MakeRowHints();

// The row hints with the rule-present bit of `table`.
std::array<uint8_t, 256> MakeCellHints(const RuleTable& table)
{
    std::array<uint8_t, 256> hints{};
    for (size_t code = 0; code < hints.size(); ++code) {
        if (table.GetByCode(static_cast<uint8_t>(code)) != nullptr) {
            hints[code] = static_cast<uint8_t>(kRowHints[code] | kHasRule);
        }
    }
    return hints;
}

// The lines of three neighbouring summaries of a row.
void PrefetchThree(const CellSummary* first)
{
    const char* bytes = reinterpret_cast<const char*>(first);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 3 * sizeof(CellSummary) - 1);
}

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
    const int32_t* const order = shuffleIndexs;
    const StoredCell* const cells = this->cells;
    const uint8_t* const kinds = cellKinds;
    const CellSummary* const summaries = cellSummaries;
    const int32_t rowWidth = width;

    const std::array<uint8_t, 256> cellHints = MakeCellHints(table);
    int32_t indices[2][kBlock];
    int32_t hinted[kBlock];
    // Wider than the hints: a byte store may alias anything and would make the loop reload
    // every pointer it uses.
    int32_t hintedRows[kBlock];
    // Works out the visit indices of the block starting at `first` and asks for the memory its
    // cells with a rule will read. Inlined at both calls: as a call it reloads its captures for
    // every cell, which a board of one kind notices.
    const auto prepare = [&](int32_t first, int32_t* out) __attribute__((always_inline)) {
        const int32_t count = n - first < kBlock ? n - first : kBlock;
        const int32_t* const from = order + first;
        // The indices first, in a loop of its own, which the compiler does four at a time.
        if (count == kBlock) {
            for (int32_t j = 0; j < kBlock; ++j) {
                const int32_t index = shift + from[j];
                out[j] = index >= n ? index - n : index;
            }
        } else {
            for (int32_t j = 0; j < count; ++j) {
                const int32_t index = shift + from[j];
                out[j] = index >= n ? index - n : index;
            }
        }
        int32_t m = 0;
        for (int32_t j = 0; j < count; ++j) {
            const int32_t wrapped = out[j];
            const int32_t hints = cellHints[kinds[wrapped]];
            hinted[m] = wrapped;
            hintedRows[m] = hints;
            m += hints & kHasRule;
        }
        for (int32_t k = 0; k < m; ++k) {
            const int32_t index = hinted[k];
            __builtin_prefetch(cells + index); // one line
            const int32_t below = index - rowWidth - 1;
            if (below >= 0) {
                PrefetchThree(summaries + below);
            }
            const int32_t rows = hintedRows[k];
            if ((rows & kSameRow) != 0 && index > 0 && index + 1 < n) {
                PrefetchThree(summaries + index - 1);
            }
            const int32_t above = index + rowWidth - 1;
            if ((rows & kRowAbove) != 0 && above + 2 < n) {
                PrefetchThree(summaries + above);
            }
        }
    };

    VisitContext ctx(*this);
    prepare(0, indices[0]);
    int32_t current = 0;
    for (int32_t first = 0; first < n; first += kBlock) {
        if (first + kBlock < n) {
            prepare(first + kBlock, indices[current ^ 1]);
        }
        const int32_t count = n - first < kBlock ? n - first : kBlock;
        const int32_t* block = indices[current];
        for (int32_t j = 0; j < count; ++j) {
            const int32_t index = block[j];
            const RuleFn rule = table.GetByCode(kinds[index]);
            if (rule != nullptr) {
                ctx.Begin(first + j, index);
                rule(ctx);
            }
        }
        current ^= 1;
    }
}
