/*
 * Holds the balance and naming tables of the game modes behind accessor functions. Each table is a
 * static local, built on the first call and then returned by reference, so code that runs while
 * globals are being set up can use it too. The two lock lists are handed out writable, and a
 * change made through one is seen by the next caller. The rate links take another path: they are
 * fetched from GameSettings at each call and are empty when the key is missing.
 */
#include "MainGame/Scripts/Config/GameConfig.h"

#include "MainGame/Scripts/Config/GameSettings.h"

using DT = DotElementType;
using ET = ElementType;

// The caps run from 3 for a dinosaur or tiger to 150 for a virus. Kinds such as Water and Fire are
// absent, so a lookup has to cope with finding no entry.
const OrderedMap<DotElementType, int>& GameConfig::LIMIT_LIFEBOX_ELEMENT() {
    static const OrderedMap<DotElementType, int> table{
        {DT::Ladybug, 10}, {DT::Bird, 8},      {DT::Tree, 6},     {DT::GoldFish, 8},
        {DT::Grass, 12},   {DT::Flower, 12},   {DT::Bomb, 5},     {DT::Dog, 5},
        {DT::Cat, 5},      {DT::Chicken, 10},  {DT::Dinosaur, 3}, {DT::Shark, 5},
        {DT::PetFood, 25}, {DT::LianaSeed, 5}, {DT::Tiger, 3},    {DT::Virus, 150},
    };
    return table;
}

// Adding an offset to a cell moves it one column, one row or both: from (4, 7), TopLeft leads to
// (3, 8). Diagonals are not normalised and are about 1.41 long, so they suit grid steps but would
// give a faster speed if used as directions.
const OrderedMap<AroundType, glm::vec2>& GameConfig::dictIndexArounds() {
    static const OrderedMap<AroundType, glm::vec2> table{
        {AroundType::Down, {0, -1}},     {AroundType::Top, {0, 1}},
        {AroundType::Left, {-1, 0}},     {AroundType::Right, {1, 0}},
        {AroundType::TopLeft, {-1, 1}},  {AroundType::TopRight, {1, 1}},
        {AroundType::DownLeft, {-1, -1}}, {AroundType::DownRight, {1, -1}},
    };
    return table;
}

// The text can differ from the enumerator: acid reads "HCl" and methane reads "Gas". It is for
// display and does not lead back to a kind by its code name.
const OrderedMap<ElementType, std::string>& GameConfig::dictNameSandboxElement() {
    static const OrderedMap<ElementType, std::string> table{
        {ET::water, "Water"},
        {ET::fire, "Fire"},
        {ET::diamond, "Diamond"},
        {ET::wood, "Wood"},
        {ET::brick, "Brick"},
        {ET::acid, "HCl"},
        {ET::sand, "Sand"},
        {ET::ice, "Ice"},
        {ET::snow, "Snow"},
        {ET::gunpowder, "Gun Powder"},
        {ET::petrol, "Petrol"},
        {ET::methane, "Gas"},
        {ET::soil, "Soil"},
        {ET::grassSeed, "Grass Seeds"},
        {ET::flowerSeed, "Flower Seeds"},
        {ET::lava, "Lava"},
        {ET::blackHole, "BlackHole"},
        {ET::thunder, "Thunder"},
        {ET::metal, "Metal"},
        {ET::fireworkPowder, "Firework Powder"},
        {ET::candleWick, "Candle Wick"},
        {ET::ant, "Ant"},
        {ET::neon, "Neon"},
        {ET::tnt, "TNT"},
        {ET::lianaSeed, "Liana Seeds"},
        {ET::Sodium, "Sodium"},
        {ET::NaCl, "NaCl"},
        {ET::fish, "Fish"},
        {ET::butterfly, "ButterFly"},
        {ET::lotusSeed, "Lotus Seeds"},
        {ET::bomb, "Bomb"},
        {ET::meteor, "Meteor"},
        {ET::nuclearBomb, "Nuclear Bomb"},
        {ET::coal, "Coal"},
        {ET::grenade, "Grenade"},
        {ET::liquidNitrogen, "Liquid Nitrogen"},
        {ET::glass, "Glass"},
        {ET::flame, "Flame"},
        {ET::mercury, "Mercury"},
        {ET::rot, "Rot"},
        {ET::dryIce, "Dry Ice"},
        {ET::phosphorus, "Phosphorus"},
        {ET::antimatter, "Antimatter"},
        {ET::quicklime, "Quicklime"},
        {ET::magnet, "Magnet"},
        {ET::ironFilings, "Iron Filings"},
        {ET::mushroomSeed, "Mushroom"},
        {ET::hyacinthSeed, "Water Hyacinth"},
        {ET::uvLamp, "UV Lamp"},
        {ET::fluorite, "Fluorite"},
        {ET::magnesium, "Magnesium"},
    };
    return table;
}

// Returned as a plain reference so that a caller can take out a kind once it is unlocked; with a
// copy the removal would be lost. The list lives in memory only, so a new process starts with all
// twelve kinds again.
std::vector<ElementType>& GameConfig::elementSandboxLock() {
    static std::vector<ElementType> list{
        ET::lava,   ET::nuclearBomb, ET::thunder,    ET::butterfly,
        ET::lianaSeed, ET::Sodium,   ET::dryIce,     ET::rot,
        ET::phosphorus, ET::antimatter, ET::mushroomSeed, ET::hyacinthSeed,
    };
    return list;
}

// Waits run from 0.9 s for Meteorite and Bomb to 6.5 s for SpaceWorm and Octopus.
const OrderedMap<WeaponType, float>& GameConfig::TimeDelaySpawnWeapon() {
    using W = WeaponType;
    static const OrderedMap<WeaponType, float> table{
        {W::Meteorite, 0.9f},  {W::BigRocket, 1.2f},       {W::Bomb, 0.9f},
        {W::SmallRocket, 1.3f}, {W::WarShip1, 1.0f},       {W::MeteoriteShower, 1.5f},
        {W::SpaceWorm, 6.5f},  {W::BlackHole, 3.0f},       {W::Octopus, 6.5f},
        {W::ButterFly, 5.0f},  {W::Pixie, 4.0f},           {W::DigMachine, 2.5f},
        {W::Robot, 3.0f},      {W::ShipSaw, 2.0f},         {W::LaserShip1, 4.0f},
        {W::Mothership, 3.0f}, {W::Ship6, 3.0f},           {W::ThunderShip, 3.0f},
    };
    return table;
}

// Tree, Grass and Flower have a cap in LIMIT_LIFEBOX_ELEMENT but no name here, where their seeds
// stand instead, so the two tables can't be assumed to share their keys.
const OrderedMap<DotElementType, std::string>& GameConfig::dictNameLifeBoxElement() {
    static const OrderedMap<DotElementType, std::string> table{
        {DT::Water, "Water"},          {DT::Fire, "Fire"},
        {DT::Bird, "Bird"},            {DT::Ladybug, "Bug"},
        {DT::Male, "Male"},            {DT::Female, "Female"},
        {DT::Stone, "Stone"},          {DT::SeedTree, "Seed"},
        {DT::GunPowder, "GunPowder"},  {DT::Vapor, "Cloud"},
        {DT::GoldFish, "Gold Fish"},   {DT::SeedGrass, "Grass Seed"},
        {DT::FlowerSeed, "Flower Seed"}, {DT::Bomb, "Bomb"},
        {DT::Dog, "Dog"},              {DT::Cat, "Cat"},
        {DT::Chicken, "Chicken"},      {DT::Dinosaur, "Dinosaur"},
        {DT::Shark, "Shark"},          {DT::PetFood, "Pet Food"},
        {DT::Toxic, "Toxic"},          {DT::Acid, "Acid"},
        {DT::LianaSeed, "Liana Seed"}, {DT::Thunder, "Thunder"},
        {DT::Tiger, "Tiger"},          {DT::Virus, "Virus"},
    };
    return table;
}

// Starts empty, so no life box kind is locked unless a caller adds one.
std::vector<DotElementType>& GameConfig::elementLifeBoxLock() {
    static std::vector<DotElementType> list;
    return list;
}

// None of these five has an entry in LIMIT_LIFEBOX_ELEMENT; the shared cap of 750 is what bounds
// them.
const std::vector<DotElementType>& GameConfig::listDotElements() {
    static const std::vector<DotElementType> list{DT::Water, DT::GunPowder, DT::Toxic, DT::Acid,
                                                  DT::Vapor};
    return list;
}

// Seconds between two uses, from 1.0 for Rocket, Meteroid and Thunder up to 9.0 for Tornado.
const OrderedMap<WeaponCitySmash, float>& GameConfig::IntervalSpawnWeaponCitySmash() {
    using W = WeaponCitySmash;
    static const OrderedMap<WeaponCitySmash, float> table{
        {W::Rocket, 1.0f},      {W::Meteroid, 1.0f},  {W::Bomber, 5.0f}, {W::Helicopter, 5.0f},
        {W::Dragon, 8.0f},      {W::Tornado, 9.0f},   {W::Rhino, 8.0f},  {W::NuclearBomb, 5.0f},
        {W::BlackHole, 6.0f},   {W::EarthQuake, 8.0f}, {W::Thunder, 1.0f},
    };
    return table;
}

std::string GameConfig::LINK_RATE_ANDROID() { return GameSettings::Get("linkRateAndroid"); }
std::string GameConfig::LINK_RATE_IOS() { return GameSettings::Get("linkRateIos"); }
std::string GameConfig::LinkRateGame() { return LINK_RATE_ANDROID(); }
