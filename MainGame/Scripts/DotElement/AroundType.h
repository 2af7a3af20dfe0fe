/*
 * Names the eight neighbour directions whose offsets GameConfig::dictIndexArounds holds. A new
 * direction needs an enumerator, a row in the name table and an offset there.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

enum class AroundType : int32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Down = 3,
    TopLeft = 4,
    TopRight = 5,
    DownLeft = 6,
    DownRight = 7,
};

GAME_ENUM_TABLE(AroundType,
    {AroundType::Left, "Left"},
    {AroundType::Right, "Right"},
    {AroundType::Top, "Top"},
    {AroundType::Down, "Down"},
    {AroundType::TopLeft, "TopLeft"},
    {AroundType::TopRight, "TopRight"},
    {AroundType::DownLeft, "DownLeft"},
    {AroundType::DownRight, "DownRight"});
