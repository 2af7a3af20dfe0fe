// The board save reader: parse a slot's data text, apply it to a small board, run 10 passes.
#include <memory>
#include <string>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/LoadJob.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<SandboxBoard> board = MakeSandboxBoard(SandboxBoardKind::AllAir, {24, 16}, 1);
    ModelMatrixTile model;
    LoadJob job = LoadJob::For(board->board(), Fuzz::Text(data, size), model);
    if (!job.Execute()) return 0;
    for (int32_t pass = 0; pass < 10; ++pass) board->board().RunPass(1 + pass * 37);
    return 0;
}
