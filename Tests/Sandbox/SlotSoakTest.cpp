#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

using ET = ElementType;

namespace {

// Every kind of the fire, powder and explosive families, plus a few they react with.
constexpr std::array kDropped = {
    ET::fire, ET::flame, ET::wood, ET::coal, ET::candleWick, ET::treeWood, ET::gunpowder, ET::fireworkPowder,
    ET::spark, ET::fireWork, ET::ash, ET::sand, ET::dryIce, ET::phosphorus, ET::quicklime, ET::ironFilings,
    ET::mushroomSeed, ET::magnesium, ET::NaCl, ET::soil, ET::blackHole, ET::tnt, ET::bomb, ET::meteor,
    ET::simpleColor, ET::grenade, ET::antimatter, ET::water, ET::brick, ET::diamond, ET::metal, ET::lava,
};

// What the placing tool does: the cell under the finger, only into Gas, then the first free
// slot (or none) and, for a meteor, the direction of its third of the board. True when a slot
// was taken.
bool PlaceWithSlot(GridBoard& board, int32_t x, int32_t y, ET kind)
{
    if (board.Tile(x, y).substanceState != SubstanceState::Gas) {
        return false;
    }
    board.ChangeTileElement(x, y, kind);
    BaseElement& cell = board.Tile(x, y);
    cell.para1 = kNoObjectSlot;
    for (int32_t k = 0; k < kObjectSlotCount; ++k) {
        if (!board.IndexObjectScreens()[static_cast<size_t>(k)]) {
            board.IndexObjectScreens()[static_cast<size_t>(k)] = true;
            board.PosXObjects()[static_cast<size_t>(k)] = x;
            board.PosYObjects()[static_cast<size_t>(k)] = y;
            cell.para1 = k;
            break;
        }
    }
    if (kind == ET::meteor) {
        cell.para3 = x > board.Width() * 2 / 3 ? 0 : x > board.Width() / 3 ? 1 : 2;
    }
    return cell.para1 != kNoObjectSlot;
}

// Empty when the board is sound: positions match indexes, and the live slots are exactly the
// slots that slot-holding cells own, each at its cell.

} // namespace

TEST(SlotSoak, TenThousandFramesOfRandomDropsKeepPositionsAndSlotsInStep)
{
    constexpr int32_t kWidth = 40;
    constexpr int32_t kHeight = 30;
    SandboxBoard sandbox(5);
    GridBoard& board = sandbox.board();
    board.InitMatrix(kWidth, kHeight);
    SeededBoardRandom drops(2027);
    SeededBoardRandom frames(31);
    int32_t slotsTaken = 0;

    for (int32_t frame = 0; frame < 10000; ++frame) {
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t x = drops.Range(0, board.Width());
            const int32_t y = drops.Range(0, board.Height());
            const auto pick = static_cast<size_t>(drops.Range(0, static_cast<int32_t>(kDropped.size())));
            const ET kind = kDropped[pick];
            if (IsSlotKind(kind)) {
                slotsTaken += PlaceWithSlot(board, x, y, kind) ? 1 : 0;
            } else {
                // The stamps free a slot they draw over.
                board.FreeObjectSlotOf(board.Tile(x, y));
                board.ChangeTileElement(x, y, kind);
            }
        }
        // Now and then a nuclear bomb, a clear and a resize.
        if (frame % 1500 == 700) {
            PlaceWithSlot(board, drops.Range(0, board.Width()), board.Height() - 1, ET::nuclearBomb);
        }
        if (frame % 2500 == 2499) {
            board.ClearMatrix();
        }
        // A smaller board and back: the cells cut off give up their slots.
        if (frame == 5200) {
            board.ResizeMatrix(kWidth - 9, kHeight - 7);
        }
        if (frame == 6100) {
            board.ResizeMatrix(kWidth, kHeight);
        }
        board.RunPass(frames.Range(1, GridBoard::kRdNumberEnd));
        ASSERT_EQ(board.Validate(), "") << "frame " << frame;
    }
    // Far more sprites than slots came and went: the slots were freed and taken again.
    EXPECT_GT(slotsTaken, 10 * kObjectSlotCount);
}
