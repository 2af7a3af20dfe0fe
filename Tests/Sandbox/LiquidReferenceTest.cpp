#include <gtest/gtest.h>

#include <utility>

#include "Bench/SandboxBoards/LiquidGasBoards.h"
#include "Tests/Sandbox/LiteralRules.h"

// The pass with the literal water, lava, liquid nitrogen, methane and carbon dioxide rules of
// Tests/Sandbox/LiteralRules.h in place of the table's rules must give the same board, bit for
// bit, as the pass itself.
namespace {

using ET = ElementType;

// Water poured in a block over a stepped floor of brick, with lava running in from the right.
std::unique_ptr<SandboxBoard> MakePouringBoard(uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    constexpr int32_t w = 70;
    constexpr int32_t h = 40;
    board.InitMatrix(w, h);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y <= (x / 10) % 3; ++y) {
            board.ChangeTileElement(x, y, ET::brick);
        }
    }
    for (int32_t x = 5; x < 40; ++x) {
        for (int32_t y = 20; y < 36; ++y) {
            board.ChangeTileElement(x, y, ET::water);
        }
    }
    for (int32_t x = 50; x < 68; ++x) {
        for (int32_t y = 10; y < 25; ++y) {
            board.ChangeTileElement(x, y, ET::lava);
        }
    }
    return sandbox;
}

void ExpectSameCourse(SandboxBoard& optimised, SandboxBoard& literal, int32_t frames)
{
    const RuleTable table = LiteralRuleTable(LiteralSet::Liquids);
    SeededBoardRandom numbers(91);
    for (int32_t frame = 0; frame < frames; ++frame) {
        const int32_t rdNumber = numbers.Range(1, GridBoard::kRdNumberEnd);
        optimised.board().RunPass(rdNumber);
        literal.board().RunPass(rdNumber, table);
        ASSERT_EQ(optimised.board().Validate(), "") << "frame " << frame;
        ASSERT_EQ(literal.board().Validate(), "") << "literal, frame " << frame;
        // Read-only access, so that the boards keep their cell summaries as the passes left them.
        const auto& a = std::as_const(optimised.board()).Tiles();
        const auto& b = std::as_const(literal.board()).Tiles();
        if (HashBoard(a) != HashBoard(b)) {
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i], b[i]) << "frame " << frame << ", cell " << i;
            }
        }
    }
}

} // namespace

TEST(LiquidReference, PouredWaterAndLavaMatchTheLiteralRules)
{
    auto optimised = MakePouringBoard(3);
    auto literal = MakePouringBoard(3);
    ExpectSameCourse(*optimised, *literal, 400);
}

TEST(LiquidReference, HotAndColdAndMixedBoardsMatchTheLiteralRules)
{
    {
        auto optimised = MakeHotAndColdBoard({80, 60}, 5);
        auto literal = MakeHotAndColdBoard({80, 60}, 5);
        ExpectSameCourse(*optimised, *literal, 300);
    }
    {
        auto optimised = MakeSandboxBoard(SandboxBoardKind::Mixed, {100, 80}, 8);
        auto literal = MakeSandboxBoard(SandboxBoardKind::Mixed, {100, 80}, 8);
        ExpectSameCourse(*optimised, *literal, 300);
    }
}
