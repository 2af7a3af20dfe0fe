/*
 * Lays metal, pump and lightning cells on boards for tests and benchmarks. One function adds its
 * kinds to a board that is already laid out, another builds a bolt board from scratch, and a third
 * drops lightning seeds on a board between passes. Positions are percentages of the board's size,
 * and the random ones come from the caller's or a seeded generator, so equal seeds give equal
 * layouts.
 */
#include "Bench/SandboxBoards/BoltBoards.h"

#include <utility>

namespace {

using ET = ElementType;

constexpr ET kMatterPumps[] = {
    ET::pumpWater, ET::pumpFire, ET::pumpAcid, ET::pumpSand, ET::pumpSnow, ET::pumpGunpowder, ET::pumpPetrol,
    ET::pumpMethane, ET::pumpSoil, ET::pumpLava, ET::pumpFireworkPowder, ET::pumpNeon, ET::pumpFlame,
};

// Clips to the board, so callers can stamp shapes around a centre near an edge without checking
// each cell.
void Put(GridBoard& board, int32_t x, int32_t y, ET kind)
{
    if (x >= 0 && x < board.Width() && y >= 0 && y < board.Height()) {
        board.ChangeTileElement(x, y, kind);
    }
}

} // namespace

// All the draws come from one generator in a fixed order: adding, removing or moving one shifts
// each random choice after it, here and in whatever the caller draws next.
void AddMetalPumpKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random)
{
    // A metal bar on the floor at the left, rusty in places, salted, with a fire pump under one end.
    const int32_t floorTop = h / 5;
    for (int32_t x = w * 2 / 100; x < w * 30 / 100; ++x) {
        Put(board, x, floorTop, random.Range(0, 100) < 15 ? ET::rust : ET::metal);
        if (random.Range(0, 100) < 20) {
            Put(board, x, floorTop + 1, ET::NaCl);
        }
    }
    Put(board, w * 2 / 100, floorTop - 1, ET::pumpFire);

    // Sodium grains over the water basin.
    for (int32_t k = 0; k < 6; ++k) {
        Put(board, random.Range(w * 40 / 100, w * 60 / 100), h * 48 / 100 + random.Range(0, 4), ET::Sodium);
    }

    // A magnet on the right platform with iron filings around it.
    const int32_t platform = h * 55 / 100;
    const int32_t mx = w * 82 / 100;
    Put(board, mx, platform + 1, ET::magnet);
    // A patch of 13 by 5 cells filled at 25 percent, so about 16 filings, starting one row above
    // the magnet so that none replaces it.
    for (int32_t dx = -6; dx <= 6; ++dx) {
        for (int32_t dy = 2; dy <= 6; ++dy) {
            if (random.Range(0, 100) < 25) {
                Put(board, mx + dx, platform + dy, ET::ironFilings);
            }
        }
    }

    // A fluorite row under the platform, lit by lamps.
    const int32_t row = h * 40 / 100;
    for (int32_t x = w * 70 / 100; x < w * 95 / 100; ++x) {
        Put(board, x, row, ET::fluorite);
    }
    for (int32_t k = 0; k < 3; ++k) {
        Put(board, random.Range(w * 70 / 100, w * 95 / 100), row + 3, ET::uvLamp);
    }

    // The matter pumps along the top, then the lightning pump and seeds among the gases.
    const int32_t top = h * 90 / 100;
    int32_t k = 0;
    for (ET pump : kMatterPumps) {
        // Multiplying before dividing keeps the spacing even: on a board 300 wide the thirteen
        // pumps stand at x = 15, 36, 57 and so on up to 267, from 5 to 89 percent of the width.
        Put(board, w * (5 + 7 * k++) / 100, top, pump);
    }
    Put(board, w / 2, h * 80 / 100, ET::pumpThunder);
    for (int32_t s = 0; s < 2; ++s) {
        Put(board, random.Range(0, w), random.Range(h * 75 / 100, h), ET::thunderPoint);
    }
}

std::unique_ptr<SandboxBoard> MakeBoltBoard(SandboxBoardSize size, uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    const int32_t w = size.width;
    const int32_t h = size.height;
    board.InitMatrix(w, h);
    // The layout has a generator of its own, seeded by unsigned arithmetic that wraps.
    SeededBoardRandom layout(seed * 2654435761u + 11u);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h / 10; ++y) {
            board.ChangeTileElement(x, y, layout.Range(0, 100) < 70 ? ET::sand : ET::brick);
        }
    }
    // Clouds that bolts cannot enter.
    for (int32_t c = 0; c < 6; ++c) {
        const int32_t cx = layout.Range(0, w);
        const int32_t cy = layout.Range(h / 4, h * 3 / 4);
        // Even clouds are neon and odd ones Nitrogen, three of each; a later cloud may overlap an
        // earlier one.
        const ET gas = c % 2 == 0 ? ET::neon : ET::Nitrogen;
        for (int32_t dx = -4; dx <= 4; ++dx) {
            for (int32_t dy = -3; dy <= 3; ++dy) {
                Put(board, cx + dx, cy + dy, gas);
            }
        }
    }
    return sandbox;
}

void SeedBolts(GridBoard& board, BoardRandom& random, int32_t count)
{
    const int32_t w = board.Width();
    const int32_t h = board.Height();
    // The cap on tries ends the loop when the upper half has little or no air: for ten seeds it
    // gives up after 1000 draws, perhaps with fewer placed.
    for (int32_t placed = 0, tries = 0; placed < count && tries < 100 * count; ++tries) {
        const int32_t x = random.Range(0, w);
        const int32_t y = random.Range(h / 2, h);
        if (std::as_const(board).Tile(x, y).elementType == ET::air) {
            board.ChangeTileElement(x, y, ET::thunderPoint);
            ++placed;
        }
    }
}
