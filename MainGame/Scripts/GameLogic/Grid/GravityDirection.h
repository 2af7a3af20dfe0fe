/*
 * Eight gravity directions, numbered 0 to 7 to index the board's neighbour tables.
 */
#pragma once

#include <cstdint>

enum class GravityDirection : int32_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    UpLeft = 4,
    UpRight = 5,
    DownLeft = 6,
    DownRight = 7,
};
