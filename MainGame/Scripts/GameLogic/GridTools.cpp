/*
 * Carries out the drawing tools' changes to the board. PointToCell turns a world point into a
 * cell; the Stamp methods then write a block of cells through ForEachStampCell, while the Place
 * methods write one cell after their own bounds check and report whether they did. Each of these
 * writes first calls FreeSlotAt, because the number of an object slot is held in the cell about to
 * be overwritten. PlaceObject also ties its cell to a sprite slot.
 */
#include "MainGame/Scripts/GameLogic/GridTools.h"

#include <cmath>

#include "MainGame/Scripts/GameLogic/GridToolTable.h"

namespace {

using ET = ElementType;

// Remainder that stays in 0 to m - 1 for negative values too: Mod(-1, 5) is 4. It needs a positive
// m.
int32_t Mod(int32_t value, int32_t m)
{
    const int32_t r = value % m;
    return r < 0 ? r + m : r;
}

} // namespace

int32_t GridTools::RoundHalfEven(float value)
{
    return static_cast<int32_t>(std::nearbyint(value));
}

// A point 2.4 tiles right of the root and 3.6 above it gives cell (2, 4). There is no test against
// the board's right and top edges, so a true result may still lie outside the board.
bool GridTools::PointToCell(glm::vec2 point, glm::vec2 rootPos, Vector2Int& cell)
{
    // Written as negated comparisons so that NaN is refused as well.
    if (!(point.x > rootPos.x) || !(point.y > rootPos.y)) {
        return false;
    }
    const float fx = (point.x - rootPos.x) / kSizeTile;
    const float fy = (point.y - rootPos.y) / kSizeTile;
    // Far-off points are no cell rather than an overflowing conversion.
    if (!(fx < 1.0e8f) || !(fy < 1.0e8f)) {
        return false;
    }
    cell = {RoundHalfEven(fx), RoundHalfEven(fy)};
    return true;
}

bool GridTools::IsGas(int32_t x, int32_t y) const
{
    return board_.ReadTile(x, y).substanceState == SubstanceState::Gas;
}

void GridTools::FreeSlotAt(int32_t x, int32_t y)
{
    const BaseElement& cell = board_.ReadTile(x, y);
    if (IsSlotKind(cell.elementType)) {
        board_.FreeObjectSlotOf(cell);
    }
}

// An index past the end falls back to entry 0, so the palette must have at least one entry.
Color32 GridTools::PaletteEntry(ElementType kind, size_t index) const
{
    const auto& palette = board_.Palettes().Get(kind);
    return palette[index < palette.size() ? index : 0];
}

void GridTools::StampPlatform(ElementType kind, int32_t cx, int32_t cy, int32_t halfSize)
{
    const bool pump = GridToolTable::IsPumpKind(kind);
    ForEachStampCell(cx, cy, halfSize, [&](int32_t x, int32_t y) {
        FreeSlotAt(x, y);
        if (pump) {
            // All pump kinds share one colour, the first of pumpWater's palette.
            board_.ChangeTileElement(x, y, kind, PaletteEntry(ET::pumpWater, 0));
            return;
        }
        switch (kind) {
        case ET::diamond:
        case ET::metal:
            // The colour depends on the board position, not on the stamp, so overlapping strokes
            // continue one 5 by 5 pattern. Cell (7, 11) takes entry 2 + 5 * 1 = 7.
            board_.ChangeTileElement(x, y, kind, PaletteEntry(kind, static_cast<size_t>(Mod(x, 5) + 5 * Mod(y, 5))));
            break;
        case ET::brick:
            // The same scheme with a pattern 6 wide and 8 high: cell (8, 10) takes entry 2 + 6 * 2
            // = 14.
            board_.ChangeTileElement(x, y, kind, PaletteEntry(kind, static_cast<size_t>(Mod(x, 6) + 6 * Mod(y, 8))));
            break;
        case ET::magnet:
            board_.ChangeTileElement(x, y, kind, PaletteEntry(kind, static_cast<size_t>(Mod(x, 2) + 2 * Mod(y, 2))));
            break;
        case ET::fluorite:
            board_.ChangeTileElement(x, y, kind, PaletteEntry(kind, static_cast<size_t>(Mod(x + y, 2))));
            break;
        case ET::tnt:
            board_.ChangeTileElement(x, y, kind, PaletteEntry(kind, 0));
            break;
        default:
            board_.ChangeTileElement(x, y, kind);
            break;
        }
    });
}

// Most kinds replace gas only. Sodium also enters liquids, uvLamp needs air itself and not just a
// gas, and neon passes over cells that are already neon.
bool GridTools::SprayTarget(ElementType kind, const BaseElement& cell) const
{
    switch (kind) {
    case ET::neon:
        return cell.substanceState == SubstanceState::Gas && cell.elementType != ET::neon;
    case ET::Sodium:
        return cell.substanceState == SubstanceState::Liquid || cell.substanceState == SubstanceState::Gas;
    case ET::uvLamp:
        return cell.elementType == ET::air;
    default:
        return cell.substanceState == SubstanceState::Gas;
    }
}

// Rolled once per candidate cell. The upper bound is exclusive, so "<= 9" out of 100 is 10
// percent, "< 8" is 8 percent and the default is 5 percent.
bool GridTools::SprayChance(ElementType kind)
{
    switch (kind) {
    case ET::fire:
    case ET::snow:
    case ET::methane:
    case ET::flame:
    case ET::neon:
        return random_.Range(0, 100) <= 9;
    case ET::rotSpore:
        return random_.Range(0, 100) < 8;
    case ET::antimatter:
        return random_.Range(0, 100) < 4;
    case ET::ant:
        return random_.Range(0, 120) < 1;
    case ET::fish:
        return random_.Range(0, 200) < 1;
    case ET::butterfly:
        return random_.Range(0, 300) < 1;
    case ET::Sodium:
        return random_.Range(0, 200) < 1;
    case ET::uvLamp:
        return random_.Range(0, 100) <= 49;
    default:
        return random_.Range(0, 100) <= 4;
    }
}

void GridTools::SprayWrite(ElementType kind, int32_t x, int32_t y)
{
    FreeSlotAt(x, y);
    switch (kind) {
    case ET::soil:
        board_.ChangeTileElement(x, y, kind, PaletteEntry(kind, 0));
        break;
    case ET::lava:
        // Picks entry 0 or 1, as the upper bound is exclusive.
        board_.ChangeTileElement(x, y, kind, PaletteEntry(ET::lava, static_cast<size_t>(random_.Range(0, 2))));
        break;
    case ET::neon:
        board_.ChangeTileElement(x, y, kind, PaletteEntry(ET::neon, 0));
        break;
    case ET::uvLamp:
        board_.ChangeTileElement(x, y, kind, PaletteEntry(ET::uvLamp, 1));
        break;
    default:
        board_.ChangeTileElement(x, y, kind);
        break;
    }
}

void GridTools::StampSpray(ElementType kind, int32_t cx, int32_t cy, int32_t halfSize)
{
    ForEachStampCell(cx, cy, halfSize, [&](int32_t x, int32_t y) {
        // The target test comes first, so a random number is drawn only for cells that can be
        // written; swapping the two would change the sequence of draws.
        if (SprayTarget(kind, board_.ReadTile(x, y)) && SprayChance(kind)) {
            SprayWrite(kind, x, y);
        }
    });
}

void GridTools::StampEraser(int32_t cx, int32_t cy, int32_t halfSize)
{
    const Color32 air = PaletteEntry(ET::air, 0);
    ForEachStampCell(cx, cy, halfSize, [&](int32_t x, int32_t y) {
        FreeSlotAt(x, y);
        board_.ChangeTileElement(x, y, ET::air, air);
    });
}

bool GridTools::PlaceSeed(ElementType seed, int32_t x, int32_t y)
{
    // The bounds test must precede the gas test, which reads the cell. A refusal leaves the board
    // unchanged.
    if (!Inside(x, y) || !IsGas(x, y)) {
        return false;
    }
    FreeSlotAt(x, y);
    board_.ChangeTileElement(x, y, seed, PaletteEntry(seed, seed == ET::lotusSeed ? 1 : 0));
    return true;
}

bool GridTools::PlaceGrenade(int32_t x, int32_t y)
{
    if (!Inside(x, y) || !IsGas(x, y)) {
        return false;
    }
    FreeSlotAt(x, y);
    board_.ChangeTileElement(x, y, ET::grenade, PaletteEntry(ET::grenade, 0));
    return true;
}

// Unlike the seed and grenade, this has no gas test and replaces whatever is in the cell. The
// point takes air's colour.
bool GridTools::PlaceThunderPoint(int32_t x, int32_t y)
{
    if (!Inside(x, y)) {
        return false;
    }
    FreeSlotAt(x, y);
    board_.ChangeTileElement(x, y, ET::thunderPoint, PaletteEntry(ET::air, 0));
    return true;
}

// With width 90, x = 61 gives 0, x = 60 gives 1 and x = 30 gives 2: a column exactly on a boundary
// belongs to the part on its left. The 64-bit products cannot overflow.
int32_t GridTools::MeteorDirection(int32_t x, int32_t width)
{
    // x > 2/3 width and x > 1/3 width, in integers.
    if (3 * static_cast<int64_t>(x) > 2 * static_cast<int64_t>(width)) {
        return 0;
    }
    if (3 * static_cast<int64_t>(x) > static_cast<int64_t>(width)) {
        return 1;
    }
    return 2;
}

float GridTools::MeteorAngle(int32_t direction)
{
    return direction == 0 ? -45.0f : direction == 1 ? 0.0f : 45.0f;
}

// True means the cell was written, even when no slot was free or the sprite could not be attached;
// the object then exists on the board without a sprite.
bool GridTools::PlaceObject(ElementType kind, int32_t x, int32_t y, glm::vec2 worldPoint, GridObjectSlots& slots)
{
    if (!IsSlotKind(kind) || !Inside(x, y) || !IsGas(x, y)) {
        return false;
    }
    FreeSlotAt(x, y);
    board_.ChangeTileElement(x, y, kind);

    // The lowest free slot is taken.
    int32_t slot = kNoObjectSlot;
    for (int32_t k = 0; k < GridBoard::kMaxObjectScreenLayer; ++k) {
        if (slots.IsSlotFree(k)) {
            slot = k;
            break;
        }
    }
    const int32_t direction = kind == ET::meteor ? MeteorDirection(x, board_.Width()) : 0;
    if (slot != kNoObjectSlot &&
        !slots.AttachSprite(slot, kind, worldPoint, kind == ET::meteor ? MeteorAngle(direction) : 0.0f)) {
        slot = kNoObjectSlot;
    }
    // The slot is marked live and given its position only once it has a sprite, so a failed attach
    // leaves the three arrays unchanged.
    if (slot != kNoObjectSlot) {
        board_.IndexObjectScreens()[static_cast<size_t>(slot)] = true;
        board_.PosXObjects()[static_cast<size_t>(slot)] = x;
        board_.PosYObjects()[static_cast<size_t>(slot)] = y;
    }
    // Read back after ChangeTileElement so that the other fields it set are kept when the cell is
    // written again.
    BaseElement cell = board_.ReadTile(x, y);
    // Without a free slot the cell carries no slot number, so it can never free another cell's.
    cell.para1 = slot;
    if (kind == ET::meteor) {
        // Stores the direction that also set the sprite's angle, so the two agree.
        cell.para3 = direction;
    }
    board_.WriteTile(x, y, cell);
    return true;
}
