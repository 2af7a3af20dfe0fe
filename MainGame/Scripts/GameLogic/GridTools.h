#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec2.hpp>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardRandom.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"
#include "MainGame/Scripts/GameLogic/Grid/Vector2Int.h"

// The sprites of the object slots as the placing tools see them.
class GridObjectSlots {
public:
    virtual ~GridObjectSlots() = default;
    // A slot is free when it has no sprite or its sprite is inactive.
    virtual bool IsSlotFree(int32_t slot) const = 0;
    // Puts a sprite of the kind's template on the slot at a world point, turned about the view
    // axis; false when no sprite could be made (the cell then owns no slot).
    virtual bool AttachSprite(int32_t slot, ElementType kind, glm::vec2 worldPoint, float rotationDegrees) = 0;
};

// The pointer as a tool reads it in one frame: pressed in this frame, held, and the cell under
// each (a point off the board gives no cell).
struct GridPointer {
    bool pressed = false;
    bool pressHasCell = false;
    Vector2Int pressCell{0, 0};
    bool held = false;
    bool holdHasCell = false;
    Vector2Int holdCell{0, 0};
    glm::vec2 holdPoint{0, 0};
};

// The cells a stroke routine stamps in one frame. A stroke keeps the previous frame's cell; a
// jump of more than kMaxStampGap cells is filled with one stamp per unit step.
class GridStroke {
public:
    static constexpr float kMaxStampGap = 3.0f;

    int32_t x_pre = 0, y_pre = 0, x_next = 0, y_next = 0;

    // Calls stamp(cx, cy, alongSegment) for every stamp of this frame.
    template <class Stamp>
    void Step(const GridPointer& pointer, Stamp&& stamp);

private:
    // False until the stroke has seen a cell, and again once the finger lifts: a stroke that
    // begins with the finger already down, or off the board, starts where the finger is, never
    // at cell (0, 0) or at the previous stroke's last cell.
    bool hasPrevious_ = false;
};

// Stamps and single-cell writes of the drawing tools; everything goes through the board's
// ChangeTileElement, and a sprite-backed cell that is overwritten gives up its slot first.
class GridTools {
public:
    static constexpr float kSizeTile = GridBoard::kSizeTile;

    GridTools(GridBoard& board, BoardRandom& random) : board_(board), random_(random) {}

    // Nearest integer, ties to the even one.
    static int32_t RoundHalfEven(float value);
    // The cell under a world point: only strictly right of and above the board origin.
    static bool PointToCell(glm::vec2 point, glm::vec2 rootPos, Vector2Int& cell);

    // Every cell of the square is written with the kind (platform tools and pumps).
    void StampPlatform(ElementType kind, int32_t cx, int32_t cy, int32_t halfSize);
    // Cells that pass the kind's target test are written with the kind's chance.
    void StampSpray(ElementType kind, int32_t cx, int32_t cy, int32_t halfSize);
    void StampEraser(int32_t cx, int32_t cy, int32_t halfSize);

    // Single-cell tools; each returns whether it wrote the cell.
    bool PlaceSeed(ElementType seed, int32_t x, int32_t y);
    bool PlaceGrenade(int32_t x, int32_t y);
    bool PlaceThunderPoint(int32_t x, int32_t y);
    // bomb, meteor or nuclearBomb with an object slot when one is free.
    bool PlaceObject(ElementType kind, int32_t x, int32_t y, glm::vec2 worldPoint, GridObjectSlots& slots);

    // The meteor's direction code (0 right third, 1 middle, 2 left) and sprite angle in degrees.
    static int32_t MeteorDirection(int32_t x, int32_t width);
    static float MeteorAngle(int32_t direction);

private:
    bool Inside(int32_t x, int32_t y) const
    {
        return x >= 0 && x < board_.Width() && y >= 0 && y < board_.Height();
    }
    // f(x, y) for the square's cells on the board, column by column from the left, each from
    // the bottom (the order the spray's draws follow). The square is clipped to the board in
    // 64-bit arithmetic, so any centre and size (a damaged preference) costs at most the board.
    template <class F>
    void ForEachStampCell(int32_t cx, int32_t cy, int32_t halfSize, F&& f) const
    {
        if (halfSize < 0) {
            return;
        }
        const int64_t half = halfSize;
        const int32_t x0 = static_cast<int32_t>(std::max<int64_t>(int64_t{cx} - half, 0));
        const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{cx} + half, int64_t{board_.Width()} - 1));
        const int32_t y0 = static_cast<int32_t>(std::max<int64_t>(int64_t{cy} - half, 0));
        const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{cy} + half, int64_t{board_.Height()} - 1));
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) {
                f(x, y);
            }
        }
    }
    bool IsGas(int32_t x, int32_t y) const;
    void FreeSlotAt(int32_t x, int32_t y);
    Color32 PaletteEntry(ElementType kind, size_t index) const;
    bool SprayTarget(ElementType kind, const BaseElement& cell) const;
    bool SprayChance(ElementType kind);
    void SprayWrite(ElementType kind, int32_t x, int32_t y);

    GridBoard& board_;
    BoardRandom& random_;
};

template <class Stamp>
void GridStroke::Step(const GridPointer& pointer, Stamp&& stamp)
{
    if (pointer.pressed && pointer.pressHasCell) {
        x_pre = pointer.pressCell.x;
        y_pre = pointer.pressCell.y;
        hasPrevious_ = true;
    }
    if (!pointer.held) {
        // The stroke ends with the lift: the next touch never joins this one's last cell.
        hasPrevious_ = false;
        return;
    }
    if (pointer.holdHasCell) {
        x_next = pointer.holdCell.x;
        y_next = pointer.holdCell.y;
        if (!hasPrevious_) {
            x_pre = x_next;
            y_pre = y_next;
            hasPrevious_ = true;
        }
        const int32_t dx = x_next - x_pre;
        const int32_t dy = y_next - y_pre;
        const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        if (d <= kMaxStampGap) {
            stamp(x_next, y_next, false);
        } else {
            const float ux = static_cast<float>(dx) / d;
            const float uy = static_cast<float>(dy) / d;
            for (int32_t k = 0; static_cast<float>(k) < d; ++k) {
                const float fk = static_cast<float>(k);
                stamp(GridTools::RoundHalfEven(static_cast<float>(x_pre) + ux * fk),
                      GridTools::RoundHalfEven(static_cast<float>(y_pre) + uy * fk), true);
            }
        }
    }
    x_pre = x_next;
    y_pre = y_next;
}
