#include "Bench/Sandbox/BoardCourseBench.h"
#include "Bench/SandboxBoards/LiquidGasBoards.h"

namespace {

// The board evolves over the measured frames (lava cools, nitrogen boils off, water levels):
// the figures cover that course from a fresh board.
const int kRegistered = (RegisterBoardCourses("LiquidGasPass",
                             {
                                 {"FullWater", [](SandboxBoardSize s) { return MakeFullWaterBoard(s); }, {}},
                                 {"HotAndCold", [](SandboxBoardSize s) { return MakeHotAndColdBoard(s); }, {}},
                                 {"Mixed", [](SandboxBoardSize s) { return MakeSandboxBoard(SandboxBoardKind::Mixed, s); }, {}},
                             }),
    0);

} // namespace
