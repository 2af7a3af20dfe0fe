#include "Bench/SandboxBoards/GardenBoards.h"

#include <utility>

namespace {

using ET = ElementType;

void Sprinkle(GridBoard& board, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t percent,
    BoardRandom& random, ET (*pick)(BoardRandom&))
{
    for (int32_t x = x0; x < x1; ++x) {
        for (int32_t y = y0; y < y1; ++y) {
            if (random.Range(0, 100) < percent) {
                board.ChangeTileElement(x, y, pick(random));
            }
        }
    }
}

ET SeedKind(BoardRandom& random)
{
    const int32_t p = random.Range(0, 3);
    return p == 0 ? ET::grassSeed : p == 1 ? ET::flowerSeed : ET::lianaSeed;
}

ET SproutKind(BoardRandom& random)
{
    const int32_t p = random.Range(0, 4);
    return p == 0 ? ET::sproutGrass : p == 1 ? ET::sproutFlower : p == 2 ? ET::sproutLiana : ET::sproutMushroom;
}

template <ET Kind>
ET Always(BoardRandom&)
{
    return Kind;
}

} // namespace

void AddGardenKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random)
{
    const int32_t floorTop = h / 5;
    // Seeds on the floor under the beams, and a few sprouts among them.
    Sprinkle(board, w * 2 / 100, floorTop + 1, w * 30 / 100, floorTop + 3, 20, random, SeedKind);
    for (int32_t x = w * 3 / 100; x < w * 30 / 100; x += w / 25 + 1) {
        board.ChangeTileElement(x, floorTop, SproutKind(random));
    }
    // The basin: lotus seeds near its bottom, fish all through, hyacinth seeds at the top.
    const int32_t left = w * 35 / 100 + 1;
    const int32_t right = w * 65 / 100;
    const int32_t basinTop = h * 45 / 100;
    Sprinkle(board, left, floorTop + 1, right, floorTop + 4, 5, random, Always<ET::lotusSeed>);
    Sprinkle(board, left, floorTop + 4, right, basinTop - 2, 1, random, Always<ET::fish>);
    Sprinkle(board, left, basinTop - 2, right, basinTop, 6, random, Always<ET::hyacinthSeed>);
    // Ants on the floor right of the basin, butterflies and spores in the air above it.
    Sprinkle(board, w * 66 / 100, floorTop + 1, w * 98 / 100, floorTop + 2, 6, random, Always<ET::ant>);
    Sprinkle(board, left, h * 55 / 100, right, h * 70 / 100, 1, random, Always<ET::butterfly>);
    Sprinkle(board, left, h * 72 / 100, right, h * 74 / 100, 3, random, Always<ET::rotSpore>);
    // Rot eating into the beams.
    const int32_t beam = floorTop + h * 8 / 100;
    for (int32_t x = w * 2 / 100; x < w * 30 / 100; ++x) {
        if (board.Tile(x, beam).elementType == ET::wood && random.Range(0, 100) < 10) {
            board.ChangeTileElement(x, beam, ET::rot);
        }
    }
}

std::unique_ptr<SandboxBoard> MakeGardenBoard(SandboxBoardSize size, uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    board.InitMatrix(size.width, size.height);
    SeededBoardRandom layout(seed * 2654435769u + 17u);
    BoardRandom& random = layout;
    const int32_t w = size.width;
    const int32_t h = size.height;

    // The soil bed.
    const int32_t floorTop = h / 6;
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < floorTop; ++y) {
            board.ChangeTileElement(x, y, ET::soil);
        }
    }
    // A brick-rimmed pond on it in the middle third.
    const int32_t left = w / 3;
    const int32_t right = w * 2 / 3;
    const int32_t pondTop = floorTop + h * 22 / 100;
    for (int32_t x = left; x <= right; ++x) {
        for (int32_t y = floorTop; y <= pondTop; ++y) {
            const bool rim = x == left || x == right || y == floorTop;
            board.ChangeTileElement(x, y, rim ? ET::brick : ET::water);
        }
    }
    Sprinkle(board, left + 1, floorTop + 1, right, floorTop + 4, 6, random, Always<ET::lotusSeed>);
    Sprinkle(board, left + 1, floorTop + 4, right, pondTop - 2, 2, random, Always<ET::fish>);
    Sprinkle(board, left + 1, pondTop - 1, right, pondTop + 1, 10, random, Always<ET::hyacinthSeed>);

    // Seeds over the soil on both banks, young sprouts already climbing, mushroom seeds.
    for (const auto& [x0, x1] : {std::pair{0, left}, std::pair{right + 1, w}}) {
        Sprinkle(board, x0, floorTop, x1, floorTop + 3, 15, random, SeedKind);
        Sprinkle(board, x0, floorTop + 3, x1, floorTop + 4, 3, random, Always<ET::mushroomSeed>);
        for (int32_t x = x0 + 2; x < x1; x += 6) {
            board.ChangeTileElement(x, floorTop, SproutKind(random));
        }
        Sprinkle(board, x0, floorTop, x1, floorTop + 1, 4, random, Always<ET::ant>);
    }
    // Rotting logs on the left bank, a little salt on the right.
    for (int32_t x = w * 5 / 100; x < w * 25 / 100; ++x) {
        const int32_t y = floorTop + h * 10 / 100;
        board.ChangeTileElement(x, y, random.Range(0, 100) < 12 ? ET::rot : ET::wood);
    }
    Sprinkle(board, w * 80 / 100, floorTop + h * 12 / 100, w * 90 / 100, floorTop + h * 12 / 100 + 2, 20, random,
        Always<ET::NaCl>);
    // Butterflies and spores in the air.
    Sprinkle(board, 0, h * 50 / 100, w, h * 90 / 100, 1, random, Always<ET::butterfly>);
    Sprinkle(board, 0, h * 60 / 100, w, h * 62 / 100, 2, random, Always<ET::rotSpore>);
    return sandbox;
}
