#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The element kinds of the sandbox board. The value is what the board stores and what the save
// file holds, so members are never renumbered.
enum class ElementType : int32_t {
    air = 0,
    water = 1,
    fire = 2,
    vapor = 3,
    diamond = 4,
    wood = 5,
    ash = 6,
    brick = 7,
    acid = 8,
    sand = 9,
    ice = 10,
    snow = 11,
    spark = 12,
    gunpowder = 13,
    petrol = 14,
    methane = 15,
    soil = 16,
    grassSeed = 17,
    sproutGrass = 18,
    flowerSeed = 19,
    sproutFlower = 20,
    treeWood = 21,
    petal = 22,
    acidGas = 23,
    lava = 24,
    blackHole = 25,
    thunder = 26,
    pumpThunder = 27,
    thunderPoint = 28,
    metal = 29,
    pumpWater = 30,
    pumpFire = 31,
    pumpAcid = 32,
    pumpSand = 33,
    pumpSnow = 34,
    pumpGunpowder = 35,
    pumpPetrol = 36,
    pumpMethane = 37,
    pumpSoil = 38,
    pumpLava = 39,
    fireworkPowder = 40,
    fireWork = 41,
    pumpFireworkPowder = 42,
    candleWick = 43,
    ant = 44,
    neon = 45,
    pumpNeon = 46,
    tnt = 47,
    sproutLiana = 48,
    lianaSeed = 49,
    Sodium = 50,
    NaOH = 51,
    fish = 52,
    butterfly = 53,
    lotusSeed = 54,
    sproutLotus = 55,
    lotus = 56,
    lotusLeaf = 57,
    bomb = 58,
    meteor = 59,
    nuclearBomb = 60,
    simpleColor = 61,
    coal = 62,
    grenade = 63,
    liquidNitrogen = 64,
    Nitrogen = 65,
    freezeSolid = 66,
    glass = 67,
    meltingGlass = 68,
    flame = 69,
    pumpFlame = 70,
    NaCl = 71,
    rust = 72,
    mercury = 73,
    mercuryVapor = 74,
    rot = 75,
    rotSpore = 76,
    dryIce = 77,
    carbonDioxide = 78,
    phosphorus = 79,
    antimatter = 80,
    quicklime = 81,
    slakedLime = 82,
    magnet = 83,
    ironFilings = 84,
    mushroomSeed = 85,
    sproutMushroom = 86,
    mushroom = 87,
    hyacinthSeed = 88,
    sproutHyacinth = 89,
    hyacinth = 90,
    uvLamp = 91,
    fluorite = 92,
    magnesium = 93,
};

inline constexpr int32_t kElementTypeCount = 94;

// Member name of a kind ("" for a value outside 0 … 93).
std::string_view ElementTypeName(ElementType type);

// Kind whose member name is exactly `name` (case-sensitive), or nothing.
std::optional<ElementType> ParseElementType(std::string_view name);

inline constexpr bool IsValidElementType(int32_t value)
{
    return value >= 0 && value < kElementTypeCount;
}
