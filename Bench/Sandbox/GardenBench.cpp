#include "Bench/Sandbox/BoardCourseBench.h"
#include "Bench/SandboxBoards/GardenBoards.h"

namespace {

// The board evolves over the measured frames (seeds fall and settle, sprouts climb, rot
// spreads, fish and ants wander): the figures cover that course from a fresh board.
const int kRegistered = (RegisterBoardCourses("GardenPass",
                             {
                                 {"Garden", [](SandboxBoardSize s) { return MakeGardenBoard(s); }, {}},
                                 {"Mixed", [](SandboxBoardSize s) { return MakeSandboxBoard(SandboxBoardKind::Mixed, s); }, {}},
                             }),
    0);

} // namespace
