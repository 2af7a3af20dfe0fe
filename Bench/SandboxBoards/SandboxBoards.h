#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/BoardRandom.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"

// Boards shared by the sandbox tests and benchmarks.
enum class SandboxBoardKind {
    AllAir,
    Mixed,       // powders and stone at the bottom, a basin of water, gases, the static kinds
    FullWater,
    SettledSand, // a resting sand bed under air
    FullSand,
    FallingSand, // 5 % of the cells sand, scattered over air, falling
};

struct SandboxBoardSize {
    int32_t width;
    int32_t height;
};

// The three standard sizes: 60k, 100k and 250k cells.
inline constexpr SandboxBoardSize kSandboxBoard60k{300, 200};
inline constexpr SandboxBoardSize kSandboxBoard100k{400, 250};
inline constexpr SandboxBoardSize kSandboxBoard250k{500, 500};
// The large board the pass's speed figures are taken on: 612 × 384 (235,008 cells).
inline constexpr SandboxBoardSize kSandboxBoard612x384{612, 384};

std::string_view SandboxBoardName(SandboxBoardKind kind);
std::vector<SandboxBoardKind> AllSandboxBoardKinds();

// A created board with its own seeded random source.
class SandboxBoard {
public:
    explicit SandboxBoard(uint32_t seed);
    GridBoard& board() { return board_; }
    BoardRandom& random() { return random_; }

private:
    SeededBoardRandom random_;
    GridBoard board_;
};

// Builds a board of `kind` at the given size; the same seed gives the same board.
std::unique_ptr<SandboxBoard> MakeSandboxBoard(SandboxBoardKind kind, SandboxBoardSize size, uint32_t seed = 1);

// Fills an already created board (InitMatrix, then the kind's layout).
void FillSandboxBoard(GridBoard& board, SandboxBoardKind kind, SandboxBoardSize size, uint32_t seed);

// A hash of every field of every cell, in board order.
uint64_t HashBoard(const std::vector<BaseElement>& tiles);
