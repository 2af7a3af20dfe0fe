/*
 * Tests a board's redundant structures against one another and returns the first disagreement as
 * text. Sizes come first, because the later loops index by cell without further checks; then the
 * visit order, then the cell records with the summary and kind byte kept for them. The cell loop
 * also notes which cell holds each object slot, and the closing slot loop needs that table
 * complete.
 */
#include "MainGame/Scripts/GameLogic/Grid/BoardInvariants.h"

#include <cstdint>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// Turns a flat index back into a position, row by row: index 7 on a board 5 wide gives "cell 7 (2,
// 1)". The width must not be 0.
std::string CellName(size_t index, int32_t width)
{
    const auto i = static_cast<int32_t>(index);
    return "cell " + std::to_string(i) + " (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ")";
}

// Takes 64-bit values so that container sizes and 32-bit fields share one wording, such as "cell 7
// (2, 1): x is 3, expected 2".
std::string Mismatch(const std::string& where, const char* field, int64_t found, int64_t expected)
{
    return where + ": " + field + " is " + std::to_string(found) + ", expected " + std::to_string(expected);
}

} // namespace

std::string BoardInvariants::Check(const GridBoard& board)
{
    const int32_t width = board.width_;
    // Both factors are widened first, so the product is formed in size_t and not in int32_t.
    const size_t count = static_cast<size_t>(board.width_) * static_cast<size_t>(board.height_);
    board.SyncView();
    if (board.tiles_.size() != count) {
        return Mismatch("board", "record count", static_cast<int64_t>(board.tiles_.size()), static_cast<int64_t>(count));
    }
    if (board.shuffleindexs_.size() != count) {
        return Mismatch("board", "visit order length", static_cast<int64_t>(board.shuffleindexs_.size()),
                        static_cast<int64_t>(count));
    }
    // Writable access makes the view the cells, which are remade from it before the next job:
    // nothing to compare.
    const bool summariesLive = board.holder_ != GridBoard::Holder::View;
    if (summariesLive && (board.cellSummaries_.size() != count || board.cellKinds_.size() != count)) {
        return Mismatch("board", "summary count", static_cast<int64_t>(board.cellSummaries_.size()),
                        static_cast<int64_t>(count));
    }
    std::vector<bool> visited(count, false);
    for (const int32_t n : board.shuffleindexs_) {
        // The sign is tested before the cast to size_t. With exactly count entries, all in range
        // and none repeated, each cell must appear once: for count 4, the order 2, 0, 3, 0 stops
        // at the second 0.
        if (n < 0 || static_cast<size_t>(n) >= count || visited[static_cast<size_t>(n)]) {
            return "visit order: index " + std::to_string(n) + " is off the board or listed twice";
        }
        visited[static_cast<size_t>(n)] = true;
    }

    // Slot k is held by the cells whose record names it; a live slot by exactly one, at the
    // slot's position.
    std::vector<int32_t> holder(kObjectSlotCount, -1);
    for (size_t i = 0; i < count; ++i) {
        const BaseElement& cell = board.tiles_[i];
        // Builds the name only when a breach is reported, so cells that pass cost no string work.
        const auto where = [&] { return CellName(i, width); };
        const auto x = static_cast<int32_t>(i) % width;
        const auto y = static_cast<int32_t>(i) / width;
        if (cell.x != x) {
            return Mismatch(where(), "x", cell.x, x);
        }
        if (cell.y != y) {
            return Mismatch(where(), "y", cell.y, y);
        }
        if (summariesLive) {
            const CellSummary expected = CellSummary::Of(cell);
            const CellSummary& found = board.cellSummaries_[i];
            if (found.kind != expected.kind) {
                return Mismatch(where(), "summary kind", found.kind, expected.kind);
            }
            if (found.density != expected.density) {
                return Mismatch(where(), "summary density", found.density, expected.density);
            }
            if (found.solid != expected.solid) {
                return Mismatch(where(), "summary solid", found.solid, expected.solid);
            }
            if (found.temperature != expected.temperature) {
                return Mismatch(where(), "summary temperature", found.temperature, expected.temperature);
            }
            if (board.cellKinds_[i] != expected.kind) {
                return Mismatch(where(), "kind byte", board.cellKinds_[i], expected.kind);
            }
        }
        if (VisitContext::HoldsObjectSlot(cell)) {
            int32_t& h = holder[static_cast<size_t>(cell.para1)];
            // Two cells naming one slot is reported here, whether or not the slot is live, because
            // the slot loop runs later.
            if (h >= 0) {
                return where() + ": para1 holds object slot " + std::to_string(cell.para1) + ", already held by " +
                       CellName(static_cast<size_t>(h), width);
            }
            h = static_cast<int32_t>(i);
        }
    }
    for (int32_t k = 0; k < kObjectSlotCount; ++k) {
        const std::string slot = "object slot " + std::to_string(k);
        const int32_t h = holder[static_cast<size_t>(k)];
        const bool live = board.indexObjectScreens_[static_cast<size_t>(k)];
        // A slot that is not live must have no holder, and its stored position is not compared.
        if (!live) {
            if (h >= 0) {
                return CellName(static_cast<size_t>(h), width) + ": para1 holds " + slot + ", which is not live";
            }
            continue;
        }
        if (h < 0) {
            return slot + ": live, but no bomb, meteor or nuclearBomb cell holds it";
        }
        // h is the flat index of the single holder, so h % width and h / width are its column and
        // row.
        if (board.posXobjects_[static_cast<size_t>(k)] != h % width) {
            return Mismatch(slot, "x", board.posXobjects_[static_cast<size_t>(k)], h % width);
        }
        if (board.posYobjects_[static_cast<size_t>(k)] != h / width) {
            return Mismatch(slot, "y", board.posYobjects_[static_cast<size_t>(k)], h / width);
        }
    }
    return {};
}
