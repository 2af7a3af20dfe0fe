#pragma once

#include <cstdint>

// A cell offset or position on the board.
struct Vector2Int {
    int32_t x;
    int32_t y;

    friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
};
