#include "Bench/SandboxBoards/LiquidGasBoards.h"

namespace {

using ET = ElementType;

void FillRect(GridBoard& board, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ET kind)
{
    for (int32_t x = x0; x < x1; ++x) {
        for (int32_t y = y0; y < y1; ++y) {
            board.ChangeTileElement(x, y, kind);
        }
    }
}

void SprinkleRect(GridBoard& board, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ET kind, int32_t percent,
    BoardRandom& random)
{
    for (int32_t x = x0; x < x1; ++x) {
        for (int32_t y = y0; y < y1; ++y) {
            if (random.Range(0, 100) < percent) {
                board.ChangeTileElement(x, y, kind);
            }
        }
    }
}

ET HotColdGas(BoardRandom& random)
{
    const int32_t p = random.Range(0, 3);
    return p == 0 ? ET::vapor : p == 1 ? ET::methane : ET::carbonDioxide;
}

} // namespace

void AddLiquidGasKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random)
{
    // Drops over the basin: petrol floats, acid and NaOH mix in, mercury sinks to the bottom.
    const int32_t dropY = h * 47 / 100;
    const int32_t dropTop = h * 51 / 100;
    SprinkleRect(board, w * 38 / 100, dropY, w * 45 / 100, dropTop, ET::petrol, 70, random);
    SprinkleRect(board, w * 45 / 100, dropY, w * 51 / 100, dropTop, ET::acid, 70, random);
    SprinkleRect(board, w * 51 / 100, dropY, w * 57 / 100, dropTop, ET::NaOH, 70, random);
    SprinkleRect(board, w * 57 / 100, dropY, w * 62 / 100, dropTop, ET::mercury, 50, random);
    // On the platforms: lava, an ice block, a glass pane and snow that falls off the edge.
    const int32_t shelf = h * 55 / 100 + 1;
    const int32_t shelfTop = shelf + h * 4 / 100 + 1;
    FillRect(board, w * 70 / 100, shelf, w * 77 / 100, shelfTop, ET::lava);
    FillRect(board, w * 78 / 100, shelf, w * 84 / 100, shelfTop, ET::ice);
    FillRect(board, w * 85 / 100, shelf, w * 89 / 100, shelfTop, ET::glass);
    SprinkleRect(board, w * 90 / 100, shelf, w * 96 / 100, shelfTop + 2, ET::snow, 60, random);
    // Liquid nitrogen dripping onto the sand cloud.
    SprinkleRect(board, w * 10 / 100, h * 72 / 100, w * 25 / 100, h * 73 / 100 + 1, ET::liquidNitrogen, 30, random);
    // Rarer gases up high.
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = h * 85 / 100; y < h; ++y) {
            const int32_t p = random.Range(0, 100);
            if (p < 2) {
                board.ChangeTileElement(x, y, ET::acidGas);
            } else if (p < 4) {
                board.ChangeTileElement(x, y, ET::Nitrogen);
            } else if (p < 5) {
                board.ChangeTileElement(x, y, ET::mercuryVapor);
            }
        }
    }
}

std::unique_ptr<SandboxBoard> MakeFullWaterBoard(SandboxBoardSize size, uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    board.InitMatrix(size.width, size.height);
    FillRect(board, 0, 0, size.width, size.height, ET::water);
    return sandbox;
}

std::unique_ptr<SandboxBoard> MakeHotAndColdBoard(SandboxBoardSize size, uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    board.InitMatrix(size.width, size.height);
    SeededBoardRandom layout(seed * 3266489917u + 11u);
    const int32_t w = size.width;
    const int32_t h = size.height;

    // A floor of water with mercury in its troughs.
    const int32_t floorTop = h / 6;
    FillRect(board, 0, 0, w, floorTop, ET::water);
    SprinkleRect(board, 0, 0, w, h / 20, ET::mercury, 40, layout);

    // Bays side by side, separated by ice walls and glass panes: lava in one, liquid nitrogen in
    // the next, snow and water in the others.
    const int32_t bays = 8;
    const int32_t bayWidth = w / bays;
    const int32_t bayTop = floorTop + h * 40 / 100;
    for (int32_t b = 0; b < bays; ++b) {
        const int32_t x0 = b * bayWidth;
        const int32_t x1 = x0 + bayWidth;
        const ET wall = b % 2 == 0 ? ET::ice : ET::glass;
        FillRect(board, x0, floorTop, x0 + 2, bayTop, wall);
        const int32_t fillTop = floorTop + (bayTop - floorTop) * 3 / 4;
        switch (b % 4) {
        case 0: FillRect(board, x0 + 2, floorTop, x1, fillTop, ET::lava); break;
        case 1: FillRect(board, x0 + 2, floorTop, x1, fillTop, ET::liquidNitrogen); break;
        case 2: SprinkleRect(board, x0 + 2, floorTop, x1, bayTop, ET::snow, 70, layout); break;
        default: FillRect(board, x0 + 2, floorTop, x1, fillTop, ET::water); break;
        }
    }
    // Frozen cells, ice floes and melting glass in the middle band.
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = bayTop; y < bayTop + h / 20; ++y) {
            if (layout.Range(0, 100) < 10) {
                // Frozen water, as liquid nitrogen leaves it.
                board.ChangeTileElement(x, y, ET::freezeSolid, Color32{220, 235, 250, 255});
                BaseElement& cell = board.Tile(x, y);
                cell.para0 = static_cast<int32_t>(ET::water);
                cell.para1 = 100;
                cell.para2 = 170;
                cell.para3 = 240;
                cell.temperature = -1000;
            }
        }
    }
    SprinkleRect(board, 0, bayTop, w, bayTop + h / 20, ET::meltingGlass, 5, layout);
    // Gases above.
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = h * 70 / 100; y < h; ++y) {
            if (layout.Range(0, 100) < 25) {
                board.ChangeTileElement(x, y, HotColdGas(layout));
            }
        }
    }
    return sandbox;
}
