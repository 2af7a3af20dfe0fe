#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "Bench/SandboxBoards/BoltBoards.h"
#include "Bench/SandboxBoards/FireBoards.h"
#include "Bench/SandboxBoards/GardenBoards.h"
#include "Bench/SandboxBoards/LiquidGasBoards.h"
#include "Bench/SandboxBoards/SandboxBoards.h"
#include "Tests/Sandbox/ReferencePass.h"

namespace {

struct BoardCase {
    const char* name;
    std::function<std::unique_ptr<SandboxBoard>()> make;
    int32_t frames;
    bool bolts = false; // lightning seeded before every pass, as on the bolt benchmark board
};

// Runs both passes side by side and stops at the first cell that differs.
void ExpectSameCourse(const BoardCase& c)
{
    auto optimised = c.make();
    auto reference = c.make();
    SeededBoardRandom frames(77);
    SeededBoardRandom boltsA(5);
    SeededBoardRandom boltsB(5);
    for (int32_t frame = 0; frame < c.frames; ++frame) {
        if (c.bolts) {
            SeedBolts(optimised->board(), boltsA);
            SeedBolts(reference->board(), boltsB);
        }
        const int32_t rdNumber = frames.Range(1, GridBoard::kRdNumberEnd);
        optimised->board().RunPass(rdNumber);
        RunReferencePass(reference->board(), rdNumber);
        ASSERT_EQ(optimised->board().Validate(), "") << c.name << ": frame " << frame;
        ASSERT_EQ(reference->board().Validate(), "") << c.name << ": reference, frame " << frame;
        // Read-only access, so that the boards keep their cell summaries as the passes left them.
        const auto& a = std::as_const(optimised->board()).Tiles();
        const auto& b = std::as_const(reference->board()).Tiles();
        if (HashBoard(a) != HashBoard(b)) {
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i], b[i]) << c.name << ": frame " << frame << ", cell " << i;
            }
            FAIL() << c.name << ": hashes differ at frame " << frame;
        }
    }
}

} // namespace

// The optimised pass and the literal reference give the same board, bit for bit, every frame.
TEST(ReferencePass, OptimisedPassMatchesTheLiteralPassFrameByFrame)
{
    ExpectSameCourse({"mixed", [] { return MakeSandboxBoard(SandboxBoardKind::Mixed, {120, 100}, 21); }, 1000});
}

// The other benchmark boards, each with the families it stresses, over a shorter run.
TEST(ReferencePass, FamilyBoardsMatchTheLiteralPass)
{
    const BoardCase cases[] = {
        {"ten bolts", [] { return MakeBoltBoard({80, 70}, 3); }, 200, true},
        {"garden", [] { return MakeGardenBoard({80, 70}, 4); }, 400},
        {"fire storm", [] { return MakeFireStormBoard({80, 70}, 6); }, 300},
        {"nuclear flash", [] { return MakeNuclearFlashBoard({80, 70}, 7); }, 40},
        {"full water", [] { return MakeFullWaterBoard({60, 50}, 8); }, 200},
        {"hot and cold", [] { return MakeHotAndColdBoard({80, 70}, 9); }, 300},
    };
    for (const BoardCase& c : cases) {
        ExpectSameCourse(c);
    }
}
