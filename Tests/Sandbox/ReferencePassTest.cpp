#include <gtest/gtest.h>

#include <utility>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "Tests/Sandbox/ReferencePass.h"

// The optimised pass and the literal reference give the same board, bit for bit, every frame.
TEST(ReferencePass, OptimisedPassMatchesTheLiteralPassFrameByFrame)
{
    constexpr SandboxBoardSize kSize{120, 100};
    auto optimised = MakeSandboxBoard(SandboxBoardKind::Mixed, kSize, 21);
    auto reference = MakeSandboxBoard(SandboxBoardKind::Mixed, kSize, 21);
    SeededBoardRandom frames(77);
    for (int32_t frame = 0; frame < 1000; ++frame) {
        const int32_t rdNumber = frames.Range(1, GridBoard::kRdNumberEnd);
        optimised->board().RunPass(rdNumber);
        RunReferencePass(reference->board(), rdNumber);
        // Read-only access, so that the boards keep their cell summaries as the passes left them.
        const auto& a = std::as_const(optimised->board()).Tiles();
        const auto& b = std::as_const(reference->board()).Tiles();
        if (HashBoard(a) != HashBoard(b)) {
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i], b[i]) << "frame " << frame << ", cell " << i;
            }
            FAIL() << "hashes differ at frame " << frame;
        }
    }
}
