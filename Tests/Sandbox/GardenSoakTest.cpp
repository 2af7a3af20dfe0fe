/*
 * Runs random garden boards for 10,000 frames and checks after each pass that every cell still
 * holds a valid kind at its own coordinates. Each frame drops three cells, on some frames
 * scrambles or clears the board as well, then runs one pass and checks it. One seeded generator
 * feeds drops and scrambling and another the frame numbers, so an added draw in the first leaves
 * the sequence of frame numbers unchanged.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "Bench/SandboxBoards/SandboxBoards.h"

using ET = ElementType;

namespace {

// Every kind of the plant, creature and rot families, and what they live on and react with.
constexpr std::array kGarden = {
    ET::grassSeed, ET::sproutGrass, ET::flowerSeed, ET::sproutFlower, ET::treeWood, ET::petal, ET::sproutLiana,
    ET::lianaSeed, ET::lotusSeed, ET::sproutLotus, ET::lotus, ET::lotusLeaf, ET::ant, ET::fish, ET::butterfly,
    ET::rot, ET::rotSpore, ET::sproutMushroom, ET::mushroom, ET::hyacinthSeed, ET::sproutHyacinth, ET::hyacinth,
    ET::mushroomSeed,
};
constexpr std::array kSurroundings = {
    ET::soil, ET::water, ET::NaCl, ET::ice, ET::fire, ET::sand, ET::ash, ET::wood, ET::brick, ET::air,
};

bool IsGarden(ET kind)
{
    for (const ET k : kGarden) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// Empty when every cell holds a kind and stands where its index says.
std::string CheckBoard(const GridBoard& board)
{
    // Cells lie row by row: at width 48, index 100 must say x 4, y 2.
    const auto& tiles = board.Tiles();
    for (int32_t i = 0; i < board.MaxTile(); ++i) {
        const BaseElement& cell = tiles[static_cast<size_t>(i)];
        if (!IsValidElementType(static_cast<int32_t>(cell.elementType))) {
            return "cell " + std::to_string(i) + " holds kind value " + std::to_string(static_cast<int32_t>(cell.elementType));
        }
        if (cell.x != i % board.Width() || cell.y != i / board.Width()) {
            return "cell " + std::to_string(i) + " says it is at " + std::to_string(cell.x) + ", " + std::to_string(cell.y);
        }
    }
    return {};
}

} // namespace

// Seeded drops of the garden kinds over a soil bed and a pool, and now and then timers,
// counters, leans, headings and remembered kinds scrambled as a damaged save could leave them.
TEST(GardenSoak, TenThousandFramesKeepEveryCellAValidKindWhereItsIndexSays)
{
    constexpr int32_t kWidth = 48;
    constexpr int32_t kHeight = 36;
    SandboxBoard sandbox(13);
    GridBoard& board = sandbox.board();
    board.InitMatrix(kWidth, kHeight);
    for (int32_t x = 0; x < kWidth; ++x) {
        for (int32_t y = 0; y < 6; ++y) {
            board.ChangeTileElement(x, y, x < kWidth / 2 ? ET::soil : ET::water);
        }
    }
    SeededBoardRandom drops(4049);
    SeededBoardRandom frames(73);

    for (int32_t frame = 0; frame < 10000; ++frame) {
        for (int32_t d = 0; d < 3; ++d) {
            const int32_t x = drops.Range(0, kWidth);
            const int32_t y = drops.Range(0, kHeight);
            const bool garden = drops.Range(0, 100) < 70;
            const ET kind = garden ? kGarden[static_cast<size_t>(drops.Range(0, static_cast<int32_t>(kGarden.size())))]
                                   : kSurroundings[static_cast<size_t>(drops.Range(0, static_cast<int32_t>(kSurroundings.size())))];
            board.ChangeTileElement(x, y, kind);
        }
        // Frames 25, 75, 125 and so on, 200 times in the run.
        if (frame % 50 == 25) {
            for (BaseElement& cell : board.Tiles()) {
                // The draw is made for garden cells only, so how many numbers this loop uses up
                // depends on what is on the board.
                if (!IsGarden(cell.elementType) || drops.Range(0, 100) >= 10) {
                    continue;
                }
                // Half the values are small, from -12 to 11, and half reach far outside that. Kind
                // and coordinates stay untouched, so CheckBoard cannot fail because of the
                // scrambling itself.
                for (int32_t* para : {&cell.para0, &cell.para1, &cell.para2, &cell.para3, &cell.para4, &cell.para5}) {
                    *para = drops.Range(0, 100) < 50 ? drops.Range(-12, 12) : drops.Range(-100000, 100000);
                }
            }
        }
        // Frames 2499, 4999, 7499 and 9999, after that frame's drops. The loop does not lay the
        // soil and water bed again.
        if (frame % 2500 == 2499) {
            board.ClearMatrix();
        }
        board.RunPass(frames.Range(1, GridBoard::kRdNumberEnd));
        // Read-only access keeps the cell summaries as the pass left them, so Validate below
        // judges the pass's own result.
        const std::string fault = CheckBoard(std::as_const(board));
        ASSERT_TRUE(fault.empty()) << "frame " << frame << ": " << fault;
        ASSERT_EQ(board.Validate(), "") << "frame " << frame;
    }
}
