/*
 * Defines the two kinds of city map and the text paired with each.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

enum class MapCityType : int32_t {
    City = 0,
    Farm = 1,
};

GAME_ENUM_TABLE(MapCityType,
    {MapCityType::City, "City"},
    {MapCityType::Farm, "Farm"});
