#pragma once

// The six faces of a cube.
enum class DirectionType { Foward = 0, Back = 1, Up = 2, Down = 3, Right = 4, Left = 5 };
