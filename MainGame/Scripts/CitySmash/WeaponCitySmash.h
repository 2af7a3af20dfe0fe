/*
 * Gives each city weapon a fixed number and pairs it with its text. WeaponDispatch looks its rows
 * up by these values, so a new weapon needs an entry in the enum, in the name table below and in
 * the dispatch table.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

enum class WeaponCitySmash : int32_t {
    None = 0,
    Rocket = 1,
    Meteroid = 2,
    Bomber = 3,
    Helicopter = 4,
    Dragon = 5,
    Tornado = 6,
    Rhino = 7,
    NuclearBomb = 8,
    BlackHole = 9,
    EarthQuake = 10,
    Thunder = 11,
};

GAME_ENUM_TABLE(WeaponCitySmash,
    {WeaponCitySmash::None, "None"},
    {WeaponCitySmash::Rocket, "Rocket"},
    {WeaponCitySmash::Meteroid, "Meteroid"},
    {WeaponCitySmash::Bomber, "Bomber"},
    {WeaponCitySmash::Helicopter, "Helicopter"},
    {WeaponCitySmash::Dragon, "Dragon"},
    {WeaponCitySmash::Tornado, "Tornado"},
    {WeaponCitySmash::Rhino, "Rhino"},
    {WeaponCitySmash::NuclearBomb, "NuclearBomb"},
    {WeaponCitySmash::BlackHole, "BlackHole"},
    {WeaponCitySmash::EarthQuake, "EarthQuake"},
    {WeaponCitySmash::Thunder, "Thunder"});
