#include <memory>

#include "Bench/Sandbox/BoardCourseBench.h"
#include "Bench/SandboxBoards/BoltBoards.h"

namespace {

// Per frame (the bolt board first gets its ten seeds, untimed): the floor loop, then the pass,
// over the same order.
PassBenchHarness::BeforeFrame SeedTenBolts()
{
    auto seeds = std::make_shared<SeededBoardRandom>(99);
    return [seeds](GridBoard& board) { SeedBolts(board, *seeds); };
}

const int kRegistered = (RegisterBoardCourses("MetalPump",
                             {
                                 {"Mixed", [](SandboxBoardSize s) { return MakeSandboxBoard(SandboxBoardKind::Mixed, s); }, {}},
                                 {"TenBolts", [](SandboxBoardSize s) { return MakeBoltBoard(s); }, SeedTenBolts},
                             }),
    0);

} // namespace
