/*
 * Breaks a sound sandbox board in one way at a time and checks that Validate names the place and
 * the field. Each case gets its own board, which runs one pass before the breach so that there are
 * live summaries to contradict. Cell breaches go around the board's own bookkeeping, while slot
 * breaches set the object arrays and para1 out of step with each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bench/SandboxBoards/SandboxBoards.h"

namespace {

// A record written behind the toolkit's back, as a faulty rule would: the summaries beside it
// are not told.
BaseElement& Behind(GridBoard& board, int32_t x, int32_t y)
{
    // as_const picks the read-only Tile; casting its result gives write access without going
    // through the mutable accessor.
    return const_cast<BaseElement&>(std::as_const(board).Tile(x, y));
}

} // namespace

TEST(BoardInvariants, EachBreachIsNamedByItsCellOrSlotAndField)
{
    struct Case {
        const char* name;
        std::function<void(GridBoard&)> breach;
        const char* message; // a fragment of the report
    };
    // Cell numbers in the messages are y * width + x on the 20 by 10 board, so (3, 2) is 2 * 20 +
    // 3 = 43.
    const Case cases[] = {
        {"sound", [](GridBoard&) {}, ""},
        {"position", [](GridBoard& b) { Behind(b, 3, 2).x = 4; }, "cell 43 (3, 2): x is 4, expected 3"},
        {"kind", [](GridBoard& b) { Behind(b, 1, 0).elementType = ElementType::water; }, "cell 1 (1, 0): summary kind"},
        {"density", [](GridBoard& b) { Behind(b, 0, 1).density += 1; }, "cell 20 (0, 1): summary density"},
        {"slot without cell", [](GridBoard& b) { b.IndexObjectScreens()[4] = true; }, "object slot 4: live, but no"},
        {"cell without slot",
         [](GridBoard& b) {
             b.ChangeTileElement(5, 5, ElementType::bomb);
             b.Tile(5, 5).para1 = 7;
         },
         "cell 105 (5, 5): para1 holds object slot 7, which is not live"},
        {"slot elsewhere",
         [](GridBoard& b) {
             b.ChangeTileElement(5, 5, ElementType::meteor);
             b.Tile(5, 5).para1 = 2;
             b.IndexObjectScreens()[2] = true;
             b.PosXObjects()[2] = 6;
             b.PosYObjects()[2] = 5;
         },
         "object slot 2: x is 6, expected 5"},
        {"slot held twice",
         [](GridBoard& b) {
             // Both cells claim slot 0. The report blames the later one, cell 169, and names cell
             // 161 as the holder.
             for (const int32_t x : {1, 9}) {
                 b.ChangeTileElement(x, 8, ElementType::nuclearBomb);
                 b.Tile(x, 8).para1 = 0;
             }
             b.IndexObjectScreens()[0] = true;
         },
         "cell 169 (9, 8): para1 holds object slot 0, already held by cell 161 (1, 8)"},
    };
    for (const Case& c : cases) {
        auto sandbox = MakeSandboxBoard(SandboxBoardKind::SettledSand, {20, 10}, 3);
        GridBoard& board = sandbox->board();
        board.RunPass(17); // summaries live, as after a frame
        c.breach(board);
        const std::string report = board.Validate();
        // An empty fragment would be found in any report, so the sound board is compared with an
        // empty report instead.
        if (*c.message == '\0') {
            EXPECT_EQ(report, "") << c.name;
        } else {
            EXPECT_NE(report.find(c.message), std::string::npos) << c.name << ": " << report;
        }
    }
}
