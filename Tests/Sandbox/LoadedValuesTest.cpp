#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Bench/SandboxBoards/SandboxBoards.h"

// A save file may hold any 32-bit number in a cell's timers and counters. Every kind's rule runs
// on such a cell, between water, sand, fire and air, without reading outside a palette or a
// board and without undefined arithmetic (the sanitizer build stops on either).
TEST(LoadedValues, EveryKindRunsWithExtremeParaValues)
{
    constexpr int32_t kValues[] = {std::numeric_limits<int32_t>::min(), -1, std::numeric_limits<int32_t>::max()};
    const ElementType ring[] = {ElementType::water, ElementType::sand, ElementType::fire, ElementType::air};
    for (int32_t kind = 0; kind < kElementTypeCount; ++kind) {
        for (int32_t value : kValues) {
            SandboxBoard sandbox(static_cast<uint32_t>(kind + 1));
            GridBoard& board = sandbox.board();
            board.InitMatrix(7, 7);
            for (int32_t x = 2; x <= 4; ++x) {
                for (int32_t y = 2; y <= 4; ++y) {
                    board.ChangeTileElement(x, y, ring[static_cast<size_t>((x + y) % 4)]);
                }
            }
            board.ChangeTileElement(3, 3, static_cast<ElementType>(kind));
            BaseElement& cell = board.Tile(3, 3);
            for (int32_t* para : {&cell.para0, &cell.para1, &cell.para2, &cell.para3, &cell.para4, &cell.para5,
                     &cell.para6, &cell.para7, &cell.para8}) {
                *para = value;
            }
            for (int32_t frame = 1; frame <= 3; ++frame) {
                board.RunPass(frame * 7);
            }
            for (int32_t i = 0; i < board.MaxTile(); ++i) {
                const BaseElement& c = board.Tiles()[static_cast<size_t>(i)];
                ASSERT_EQ(c.x + c.y * board.Width(), i) << ElementTypeName(static_cast<ElementType>(kind)) << " " << value;
            }
        }
    }
}
