/*
 * Numbers the weapon kinds in a 32-bit enum and hands the enum table a text for each value.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

enum class WeaponType : int32_t {
    None = 0,
    BigRocket = 1,
    Meteorite = 2,
    SmallRocket = 3,
    WarShip1 = 4,
    Bomb = 5,
    MeteoriteShower = 6,
    SpaceWorm = 7,
    BlackHole = 8,
    Octopus = 9,
    ButterFly = 10,
    Pixie = 11,
    DigMachine = 12,
    Robot = 13,
    ShipSaw = 14,
    LaserShip1 = 15,
    Mothership = 16,
    Ship6 = 17,
    ThunderShip = 18,
};

/* The rows are written by hand in the order of the enum, 0 to 18 without a gap, None included. A
   new enumerator needs its own row here, since nothing derives the text from the identifier. */
GAME_ENUM_TABLE(WeaponType,
    {WeaponType::None, "None"},
    {WeaponType::BigRocket, "BigRocket"},
    {WeaponType::Meteorite, "Meteorite"},
    {WeaponType::SmallRocket, "SmallRocket"},
    {WeaponType::WarShip1, "WarShip1"},
    {WeaponType::Bomb, "Bomb"},
    {WeaponType::MeteoriteShower, "MeteoriteShower"},
    {WeaponType::SpaceWorm, "SpaceWorm"},
    {WeaponType::BlackHole, "BlackHole"},
    {WeaponType::Octopus, "Octopus"},
    {WeaponType::ButterFly, "ButterFly"},
    {WeaponType::Pixie, "Pixie"},
    {WeaponType::DigMachine, "DigMachine"},
    {WeaponType::Robot, "Robot"},
    {WeaponType::ShipSaw, "ShipSaw"},
    {WeaponType::LaserShip1, "LaserShip1"},
    {WeaponType::Mothership, "Mothership"},
    {WeaponType::Ship6, "Ship6"},
    {WeaponType::ThunderShip, "ThunderShip"});
