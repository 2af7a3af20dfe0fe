/*
 * Answers position and kind questions from its arguments alone, at compile time where needed.
 */
#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/Vector2Int.h"

// Stateless board tests.
class MatrixUltilFunction {
public:
    static constexpr bool CheckTileInsideMatrix(int x, int y, int width, int height)
    {
        return x >= 0 && x < width && y >= 0 && y < height;
    }

    static constexpr bool CheckTileInsideMatrix(int x, int y, int width, int height, Vector2Int _deltaNearby)
    {
        return CheckTileInsideMatrix(x + _deltaNearby.x, y + _deltaNearby.y, width, height);
    }

    // The organic kinds that rot can take.
    static constexpr bool CheckElementCanRot(ElementType _elementType)
    {
        // Bit k stands for kind value k: the mask holds 5, 17 to 22, 48, 49 and 54 to 57.
        constexpr uint64_t kRotMask = (1ull << 5) | (0x3Full << 17) | (1ull << 48) | (1ull << 49) |
            (0xFull << 54);
        const auto value = static_cast<int32_t>(_elementType);
        // The range is tested before the shift, because shifting by a negative count or by 64 or
        // more is undefined.
        return value >= 0 && value < 58 && ((kRotMask >> value) & 1u) != 0;
    }
};
