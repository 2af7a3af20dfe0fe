/*
 * Builds the standard boards and hashes their cells. MakeSandboxBoard creates a SandboxBoard and
 * passes it to FillSandboxBoard, which sizes the matrix and then lays out the chosen kind. The
 * mixed kind is painted in layers, base shapes first and the fire, liquid, metal and garden
 * families on top. The layout draws from a generator separate from the board's own, and the order
 * of those draws is part of what a seed reproduces.
 */
#include "Bench/SandboxBoards/SandboxBoards.h"

#include <stdexcept>
#include <string>

#include "Bench/SandboxBoards/BoltBoards.h"
#include "Bench/SandboxBoards/FireBoards.h"
#include "Bench/SandboxBoards/GardenBoards.h"
#include "Bench/SandboxBoards/LiquidGasBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"

namespace {

using ET = ElementType;

// The mixed board's bottom layer: powders with stones among them.
ElementType BottomKind(BoardRandom& random)
{
    // The thresholds are cumulative, so a kind's share is the gap to the one before: soil gets 58
    // - 45 = 13 in 100, and sand gets 45 plus the last 12.
    const int32_t p = random.Range(0, 100);
    if (p < 45) return ET::sand;
    if (p < 58) return ET::soil;
    if (p < 66) return ET::gunpowder;
    if (p < 72) return ET::NaCl;
    if (p < 84) return ET::brick;
    if (p < 88) return ET::diamond;
    return ET::sand;
}

ElementType GasKind(BoardRandom& random)
{
    const int32_t p = random.Range(0, 4);
    return p == 0 ? ET::vapor : p == 1 ? ET::methane : p == 2 ? ET::neon : ET::carbonDioxide;
}

void FillMixed(GridBoard& board, int32_t w, int32_t h, BoardRandom& random)
{
    // Row 0 is the bottom of the board and y grows upwards.
    const int32_t floorTop = h / 5;
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < floorTop; ++y) {
            board.ChangeTileElement(x, y, BottomKind(random));
        }
    }
    // A brick basin of water in the middle, standing on the floor.
    const int32_t left = w * 35 / 100;
    // At 300 x 200 the basin covers columns 105 to 195 and rows 40 to 90. The loops below include
    // both ends, or the right wall would be missing. The top row is water between the walls, so
    // the basin is open above.
    const int32_t right = w * 65 / 100;
    const int32_t basinTop = h * 45 / 100;
    for (int32_t x = left; x <= right; ++x) {
        for (int32_t y = floorTop; y <= basinTop; ++y) {
            const bool wall = x == left || x == right || y == floorTop;
            board.ChangeTileElement(x, y, wall ? ET::brick : ET::water);
        }
    }
    // A cloud of sand on the left that falls onto the floor.
    for (int32_t x = w * 5 / 100; x < w * 30 / 100; ++x) {
        for (int32_t y = h / 2; y < h * 70 / 100; ++y) {
            if (random.Range(0, 100) < 60) {
                board.ChangeTileElement(x, y, ET::sand);
            }
        }
    }
    // Static platforms in mid-air on the right.
    for (int32_t x = w * 70 / 100; x < w * 95 / 100; ++x) {
        const int32_t y = h * 55 / 100;
        // The material changes every eight columns: x = 216 to 223 gives 27 % 3 = 0, diamond, and
        // the next eight give 1, brick.
        const int32_t p = (x / 8) % 3;
        board.ChangeTileElement(x, y, p == 0 ? ET::diamond : p == 1 ? ET::brick : ET::slakedLime);
    }
    // Gases in the upper part.
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = h * 75 / 100; y < h; ++y) {
            if (random.Range(0, 100) < 20) {
                // The kind is drawn only for cells that passed the first draw, so changing the
                // share of gas also shifts every later draw of the layout.
                board.ChangeTileElement(x, y, GasKind(random));
            }
        }
    }
    // The families share one generator and may overlap, so their order decides both which draws
    // each one gets and which element stays in a contested cell.
    AddFireAndExplosiveKinds(board, w, h, random);
    AddLiquidGasKinds(board, w, h, random);
    AddMetalPumpKinds(board, w, h, random);
    AddGardenKinds(board, w, h, random);
    // The later families may type over the bombs placed with the fire kinds.
    FreeCoveredSlots(board);
}

// Reads the value's raw bytes, so T must be a type without padding, whose content would be
// unspecified. The machine's byte order enters the hash as well.
template <class T>
void Mix(uint64_t& hash, T value)
{
    // FNV-1a over the value's bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

} // namespace

// A value outside the enum falls through the switch and gets an empty name.
std::string_view SandboxBoardName(SandboxBoardKind kind)
{
    switch (kind) {
    case SandboxBoardKind::AllAir: return "AllAir";
    case SandboxBoardKind::Mixed: return "Mixed";
    case SandboxBoardKind::FullWater: return "FullWater";
    case SandboxBoardKind::SettledSand: return "SettledSand";
    case SandboxBoardKind::FullSand: return "FullSand";
    case SandboxBoardKind::FallingSand: return "FallingSand";
    }
    return "";
}

// Kept by hand: a new kind has to be added here as well as to the switches that name and fill it.
std::vector<SandboxBoardKind> AllSandboxBoardKinds()
{
    return {SandboxBoardKind::AllAir, SandboxBoardKind::Mixed, SandboxBoardKind::FullWater,
        SandboxBoardKind::SettledSand, SandboxBoardKind::FullSand, SandboxBoardKind::FallingSand};
}

// random_ is declared before board_ and is therefore already constructed when board_ receives it;
// the member order must stay. A failed Create throws, so callers never hold a half-made board.
SandboxBoard::SandboxBoard(uint32_t seed) : random_(seed), board_(random_)
{
    std::string error;
    if (!board_.Create(DefaultDesignerPalettes(), error)) {
        throw std::runtime_error("sandbox board: " + error);
    }
}

std::unique_ptr<SandboxBoard> MakeSandboxBoard(SandboxBoardKind kind, SandboxBoardSize size, uint32_t seed)
{
    auto board = std::make_unique<SandboxBoard>(seed);
    FillSandboxBoard(board->board(), kind, size, seed);
    return board;
}

void FillSandboxBoard(GridBoard& board, SandboxBoardKind kind, SandboxBoardSize size, uint32_t seed)
{
    board.InitMatrix(size.width, size.height);
    // Seeds the layout apart from the board's own generator: seed 1 becomes 2654435768. The
    // multiplier is odd, so even with the unsigned wrap-around two different seeds never meet in
    // the same value.
    SeededBoardRandom layout(seed * 2654435761u + 7u);
    const int32_t w = size.width;
    const int32_t h = size.height;
    switch (kind) {
    case SandboxBoardKind::AllAir:
        break;
    case SandboxBoardKind::Mixed:
        FillMixed(board, w, h, layout);
        break;
    case SandboxBoardKind::FullWater:
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                board.ChangeTileElement(x, y, ET::water);
            }
        }
        break;
    case SandboxBoardKind::SettledSand:
        for (int32_t x = 0; x < w; ++x) {
            // Multiplying before dividing matters with integers, as 60 / 100 alone would be 0. A
            // height of 250 gives 150 rows of sand.
            for (int32_t y = 0; y < h * 60 / 100; ++y) {
                board.ChangeTileElement(x, y, ET::sand);
            }
        }
        break;
    case SandboxBoardKind::FullSand:
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                board.ChangeTileElement(x, y, ET::sand);
            }
        }
        break;
    case SandboxBoardKind::FallingSand:
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                if (layout.Range(0, 100) < 5) {
                    board.ChangeTileElement(x, y, ET::sand);
                }
            }
        }
        break;
    }
}

uint64_t HashBoard(const std::vector<BaseElement>& tiles)
{
    // Fields are mixed one by one rather than as a whole record, which keeps padding between them
    // out of the hash. Changing the order of the calls changes every hash.
    uint64_t hash = 14695981039346656037ull;
    for (const BaseElement& e : tiles) {
        Mix(hash, e.x);
        Mix(hash, e.y);
        Mix(hash, e.elementType);
        Mix(hash, e.substanceState);
        Mix(hash, e.color);
        Mix(hash, e.density);
        Mix(hash, e.temperature);
        Mix(hash, e.thermalConductivity);
        Mix(hash, e.rdSeed);
        for (int32_t para : {e.para0, e.para1, e.para2, e.para3, e.para4, e.para5, e.para6, e.para7, e.para8}) {
            Mix(hash, para);
        }
        Mix(hash, e.paraConductivity);
        Mix(hash, e.isCanCorrode);
        Mix(hash, e.isFire);
    }
    return hash;
}
