/*
 * Numbers the game modes and pairs each value with its name as text; a new mode needs an entry in
 * both lists.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

enum class GameMode : int32_t {
    Sandbox = 0,
    PlanetDestroy = 1,
    LifeBox = 2,
    CityDestroy = 3,
};

GAME_ENUM_TABLE(GameMode,
    {GameMode::Sandbox, "Sandbox"},
    {GameMode::PlanetDestroy, "PlanetDestroy"},
    {GameMode::LifeBox, "LifeBox"},
    {GameMode::CityDestroy, "CityDestroy"});
