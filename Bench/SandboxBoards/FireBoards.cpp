/*
 * Builds boards of burning and exploding kinds and keeps their object slots in step with the
 * cells. Bombs, meteors and nuclear bombs need a slot as well as a cell, so they go through
 * PlaceSlotCell; other kinds are typed straight onto the board. Since later steps may type over
 * such a cell, FreeCoveredSlots releases the slots left behind and belongs after the last of them.
 * Layouts are drawn from seeded generators and repeat for equal seeds.
 */
#include "Bench/SandboxBoards/FireBoards.h"

#include <utility>

#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;

// The thresholds are cumulative: 55 percent wood, 25 treeWood, 15 coal and 5 candleWick. A draw of
// 80 fails the second test and gives coal.
ElementType ForestKind(BoardRandom& random)
{
    const int32_t p = random.Range(0, 100);
    if (p < 55) return ET::wood;
    if (p < 80) return ET::treeWood;
    if (p < 95) return ET::coal;
    return ET::candleWick;
}

// Cumulative again: 40 percent gunpowder, 20 fireworkPowder, 15 coal, 10 magnesium, 7 phosphorus
// and the remaining 8 ash.
ElementType FloorKind(BoardRandom& random)
{
    const int32_t p = random.Range(0, 100);
    if (p < 40) return ET::gunpowder;
    if (p < 60) return ET::fireworkPowder;
    if (p < 75) return ET::coal;
    if (p < 85) return ET::magnesium;
    if (p < 92) return ET::phosphorus;
    return ET::ash;
}

ElementType PocketKind(BoardRandom& random)
{
    const int32_t p = random.Range(0, 8);
    switch (p) {
    case 0: return ET::dryIce;
    case 1: return ET::phosphorus;
    case 2: return ET::quicklime;
    case 3: return ET::ironFilings;
    case 4: return ET::mushroomSeed;
    case 5: return ET::magnesium;
    case 6: return ET::fireworkPowder;
    // Only a draw of 7 lands here, so the eight kinds are equally likely.
    default: return ET::ash;
    }
}

} // namespace

// Cell and slot refer to each other: the slot records the position and para1 the slot's index. A
// false result has two meanings: the board refused the change, or the cell was typed but found no
// slot and keeps kNoObjectSlot.
bool PlaceSlotCell(GridBoard& board, int32_t x, int32_t y, ElementType kind)
{
    if (!board.ChangeTileElement(x, y, kind)) {
        return false;
    }
    BaseElement& cell = board.Tile(x, y);
    cell.para1 = kNoObjectSlot;
    if (kind == ET::meteor) {
        // On a board 300 wide, x above 200 gives 0, 101 to 200 gives 1, and 100 or less gives 2.
        cell.para3 = x > board.Width() * 2 / 3 ? 0 : x > board.Width() / 3 ? 1 : 2;
    }
    for (int32_t k = 0; k < kObjectSlotCount; ++k) {
        const auto slot = static_cast<size_t>(k);
        if (!board.IndexObjectScreens()[slot]) {
            board.IndexObjectScreens()[slot] = true;
            board.PosXObjects()[slot] = x;
            board.PosYObjects()[slot] = y;
            cell.para1 = k;
            return true;
        }
    }
    return false;
}

void FreeCoveredSlots(GridBoard& board)
{
    for (int32_t k = 0; k < kObjectSlotCount; ++k) {
        const auto slot = static_cast<size_t>(k);
        if (!board.IndexObjectScreens()[slot]) {
            continue;
        }
        const BaseElement& cell = std::as_const(board).Tile(board.PosXObjects()[slot], board.PosYObjects()[slot]);
        // The kind alone is not enough, because another slotted object may now stand on the same
        // cell. If slot 2 recorded a cell whose para1 is now 4, slot 2 is stale and slot 4 stays
        // live.
        if (!VisitContext::HoldsObjectSlot(cell) || cell.para1 != k) {
            board.IndexObjectScreens()[slot] = false;
        }
    }
}

void AddFireAndExplosiveKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random)
{
    const int32_t floorTop = h / 5;
    // Wooden and coal beams above the floor on the left, a candle wick beside them.
    for (int32_t x = w * 2 / 100; x < w * 30 / 100; ++x) {
        // The beam runs in bands six cells wide, one of coal followed by two of wood: x from 12 to
        // 17 is coal's neighbour in wood, and 18 to 23 is coal again.
        board.ChangeTileElement(x, floorTop + h * 8 / 100, (x / 6) % 3 == 0 ? ET::coal : ET::wood);
    }
    for (int32_t y = floorTop; y < floorTop + h * 8 / 100; ++y) {
        board.ChangeTileElement(w * 31 / 100, y, ET::candleWick);
    }
    // Pockets of the reactive powders in the floor.
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < floorTop; ++y) {
            if (random.Range(0, 100) < 6) {
                board.ChangeTileElement(x, y, PocketKind(random));
            }
        }
    }
    // Explosives resting on the floor to the right of the basin.
    const int32_t shelf = floorTop;
    for (int32_t x = w * 67 / 100; x < w * 98 / 100; x += 7) {
        board.ChangeTileElement(x, shelf, ET::tnt);
        board.ChangeTileElement(x + 2, shelf, ET::grenade);
    }
    // The + 1 keeps the step above zero on narrow boards. At a width of 300 the step is 26 and
    // bombs go to x = 210, 236 and 262; one that finds no free slot still stays on the board.
    for (int32_t x = w * 70 / 100; x < w * 95 / 100; x += w / 12 + 1) {
        PlaceSlotCell(board, x, h * 60 / 100, ET::bomb);
    }
    // Fire, a black hole and antimatter among the gases.
    for (int32_t x = 0; x < w; ++x) {
        // Fire replaces whatever lies in this row, including anything an earlier step put there.
        if (random.Range(0, 100) < 8) {
            board.ChangeTileElement(x, floorTop + 1, ET::fire);
        }
    }
    board.ChangeTileElement(w / 2, h * 85 / 100, ET::blackHole);
    for (int32_t x = w * 10 / 100; x < w * 20 / 100; ++x) {
        if (random.Range(0, 100) < 20) {
            board.ChangeTileElement(x, h * 90 / 100, ET::antimatter);
        }
    }
}

std::unique_ptr<SandboxBoard> MakeFireStormBoard(SandboxBoardSize size, uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    board.InitMatrix(size.width, size.height);
    SeededBoardRandom layout(seed * 2246822519u + 3u);
    const int32_t w = size.width;
    const int32_t h = size.height;
    const int32_t floorTop = h / 6;
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < floorTop; ++y) {
            board.ChangeTileElement(x, y, FloorKind(layout));
        }
    }
    // Trunks two or three cells wide, crowned with branches.
    for (int32_t x = 2; x < w - 3; x += 7) {
        // With a height of 200 the floor ends at 33 and trunks top out between 103 and 153,
        // leaving air above for the sparks.
        const int32_t top = floorTop + h * 35 / 100 + layout.Range(0, h / 4 + 1);
        const int32_t width = 2 + layout.Range(0, 2);
        for (int32_t dx = 0; dx < width; ++dx) {
            for (int32_t y = floorTop; y < top && y < h; ++y) {
                board.ChangeTileElement(x + dx, y, ForestKind(layout));
            }
        }
        for (int32_t y = top; y < top + 3 && y < h; ++y) {
            for (int32_t dx = -2; dx < width + 2; ++dx) {
                if (layout.Range(0, 100) < 70) {
                    board.ChangeTileElement(x + dx, y, ET::treeWood);
                }
            }
        }
    }
    // Set alight along the bottom of the forest, with sparks flying above.
    for (int32_t x = 0; x < w; ++x) {
        // Only air is lit, so the trunks standing in this row keep their fuel; about one lit cell
        // in three is flame and the others fire.
        if (board.Tile(x, floorTop).elementType == ET::air) {
            board.ChangeTileElement(x, floorTop, layout.Range(0, 3) == 0 ? ET::flame : ET::fire);
        }
    }
    // This counts tries, not sparks: a 300 by 200 board gets 300, and those that hit an occupied
    // cell are dropped.
    for (int32_t k = 0; k < w * h / 200; ++k) {
        const int32_t x = layout.Range(0, w);
        const int32_t y = layout.Range(floorTop, h);
        if (board.Tile(x, y).elementType == ET::air) {
            board.ChangeTileElement(x, y, layout.Range(0, 2) == 0 ? ET::spark : ET::fireWork);
        }
    }
    return sandbox;
}

std::unique_ptr<SandboxBoard> MakeNuclearFlashBoard(SandboxBoardSize size, uint32_t seed)
{
    auto sandbox = MakeSandboxBoard(SandboxBoardKind::Mixed, size, seed);
    GridBoard& board = sandbox->board();
    // On the brick bottom of the basin's left wall, due to fall on its first visit.
    const int32_t x = size.width * 35 / 100;
    const int32_t y = size.height / 5 + 1;
    // The brick gives the bomb something to rest on, whatever the mixed layout had there.
    board.ChangeTileElement(x, y - 1, ET::brick);
    PlaceSlotCell(board, x, y, ET::nuclearBomb);
    // Set last, once the cell has its kind and slot, so that the value written here is the one the
    // next pass finds.
    board.Tile(x, y).para0 = 1;
    return sandbox;
}
