/*
 * Holds the starting physical values of every element kind and looks them up by kind. The table is
 * a compile-time constant indexed directly by the kind's number, so a lookup is one range check
 * and one array access, and nothing is allocated or changed at run time. The lookup hands out a
 * pointer into the table, and whoever types a cell as that kind has to honour the row's keep bits
 * before copying its values.
 */
#include "MainGame/Scripts/GameLogic/Grid/ElementBaseTable.h"

#include <array>

#include "MainGame/Scripts/ElementConfig/FlameConfig.h"
#include "MainGame/Scripts/ElementConfig/FreezeSolidConfig.h"

namespace {

// Local short names that keep the rows readable. In a row with this bit (sand, ant, Sodium, fish,
// butterfly) the temperature column's 0 is a filler, since the cell keeps the temperature it had.
// Ice and snow also show 0 but carry no bit, so there 0 is the real value to write.
constexpr uint8_t kKeepTemperature = ElementBaseInfo::kKeepTemperature;
// A separate bit, not a union: its value 2 does not contain kKeepTemperature's 1, so code that
// tests just the temperature bit will not see a kKeepAll row. In simpleColor's row, the one that
// uses it, the conductivity of 0 is the value that counts and the other columns are fillers.
constexpr uint8_t kKeepAll = ElementBaseInfo::kKeepAll;

// Columns follow the fields of ElementBaseInfo: state, density, temperature, conductivity,
// isCanCorrode, isFire, keep. A row's position is its kind's number, so a new kind goes in at the
// position of its enum value; a row out of place would silently give every kind after it its
// neighbour's values. Densities are signed, and some gases go below zero, such as methane at -3.
// The movement test compares densities, so a change here alters how the kind passes others: snow
// (60) and hyacinthSeed (300) are the only powders below water's 1000.
constexpr std::array<ElementBaseInfo, kElementTypeCount> kBaseTable = {{
    {SubstanceState::Gas, 1, 20, 0, false, false, 0}, // 0 air
    {SubstanceState::Liquid, 1000, 15, 20, false, false, 0}, // 1 water
    {SubstanceState::Gas, 0, 1000, 0, false, true, 0}, // 2 fire
    {SubstanceState::Gas, 2, 30, 0, false, false, 0}, // 3 vapor
    {SubstanceState::Solid, 3500, 10, 0, false, false, 0}, // 4 diamond
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 5 wood
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 6 ash
    {SubstanceState::Solid, 1600, 10, 0, true, false, 0}, // 7 brick
    {SubstanceState::Liquid, 1000, 10, 20, false, false, 0}, // 8 acid
    {SubstanceState::Powder, 1400, 0, 0, false, false, kKeepTemperature}, // 9 sand
    {SubstanceState::Solid, 920, 0, 0, false, false, 0}, // 10 ice
    {SubstanceState::Powder, 60, 0, 0, false, false, 0}, // 11 snow
    {SubstanceState::Powder, 1500, 1000, 0, false, true, 0}, // 12 spark
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 13 gunpowder
    {SubstanceState::Liquid, 950, 10, 0, false, false, 0}, // 14 petrol
    {SubstanceState::Gas, -3, 10, 0, false, false, 0}, // 15 methane
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 16 soil
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 17 grassSeed
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 18 sproutGrass
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 19 flowerSeed
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 20 sproutFlower
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 21 treeWood
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 22 petal
    {SubstanceState::Gas, 2, 30, 0, false, false, 0}, // 23 acidGas
    {SubstanceState::Liquid, 1400, 1500, 0, false, true, 0}, // 24 lava
    {SubstanceState::space, 100000, 20, 0, false, false, 0}, // 25 blackHole
    {SubstanceState::space, 90000, 4000, 0, false, true, 0}, // 26 thunder
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 27 pumpThunder
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 28 thunderPoint
    {SubstanceState::Solid, 2500, 10, 15, true, false, 0}, // 29 metal
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 30 pumpWater
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 31 pumpFire
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 32 pumpAcid
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 33 pumpSand
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 34 pumpSnow
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 35 pumpGunpowder
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 36 pumpPetrol
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 37 pumpMethane
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 38 pumpSoil
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 39 pumpLava
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 40 fireworkPowder
    {SubstanceState::Powder, 1500, 1000, 0, false, true, 0}, // 41 fireWork
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 42 pumpFireworkPowder
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 43 candleWick
    {SubstanceState::Powder, 1400, 0, 0, true, false, kKeepTemperature}, // 44 ant
    {SubstanceState::Gas, -3, 10, 0, false, false, 0}, // 45 neon
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 46 pumpNeon
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 47 tnt
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 48 sproutLiana
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 49 lianaSeed
    {SubstanceState::Powder, 1400, 0, 0, false, false, kKeepTemperature}, // 50 Sodium
    {SubstanceState::Liquid, 1000, 10, 0, false, false, 0}, // 51 NaOH
    {SubstanceState::Powder, 1400, 0, 0, true, false, kKeepTemperature}, // 52 fish
    {SubstanceState::Powder, 1400, 0, 0, true, false, kKeepTemperature}, // 53 butterfly
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 54 lotusSeed
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 55 sproutLotus
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 56 lotus
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 57 lotusLeaf
    {SubstanceState::Powder, 1400, 10, 0, false, false, 0}, // 58 bomb
    {SubstanceState::Powder, 1400, 10, 0, false, false, 0}, // 59 meteor
    {SubstanceState::Powder, 1400, 10, 0, false, false, 0}, // 60 nuclearBomb
    {SubstanceState::Solid, 0, 0, 0, false, false, kKeepAll}, // 61 simpleColor
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 62 coal
    {SubstanceState::Powder, 1400, 10, 0, false, false, 0}, // 63 grenade
    {SubstanceState::Liquid, 990, 15, 0, false, false, 0}, // 64 liquidNitrogen
    {SubstanceState::Gas, -3, 10, 0, false, false, 0}, // 65 Nitrogen
    {SubstanceState::Solid, 1500, FreezeSolidConfig::FreezeTemperature, 0, false, false, 0}, // 66 freezeSolid
    {SubstanceState::Solid, 3500, 10, 18, false, false, 0}, // 67 glass
    {SubstanceState::Liquid, 1350, 1480, 0, false, true, 0}, // 68 meltingGlass
    {SubstanceState::Gas, 0, FlameConfig::Temperature, 0, false, true, 0}, // 69 flame
    {SubstanceState::Solid, 90000, 10, 0, false, false, 0}, // 70 pumpFlame
    {SubstanceState::Powder, 1400, 10, 0, false, false, 0}, // 71 NaCl
    {SubstanceState::Solid, 2000, 10, 40, true, false, 0}, // 72 rust
    {SubstanceState::Liquid, 13500, 20, 6, false, false, 0}, // 73 mercury
    {SubstanceState::Gas, -2, 40, 0, false, false, 0}, // 74 mercuryVapor
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 75 rot
    {SubstanceState::Gas, -1, 10, 0, false, false, 0}, // 76 rotSpore
    {SubstanceState::Powder, 1600, -78, 0, false, false, 0}, // 77 dryIce
    {SubstanceState::Gas, 4, -20, 0, false, false, 0}, // 78 carbonDioxide
    {SubstanceState::Powder, 1800, 10, 0, true, false, 0}, // 79 phosphorus
    {SubstanceState::space, 100000, 20, 0, false, false, 0}, // 80 antimatter
    {SubstanceState::Powder, 1500, 10, 0, true, false, 0}, // 81 quicklime
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 82 slakedLime
    {SubstanceState::Solid, 3000, 10, 0, true, false, 0}, // 83 magnet
    {SubstanceState::Powder, 1900, 10, 0, true, false, 0}, // 84 ironFilings
    {SubstanceState::Powder, 1400, 10, 0, true, false, 0}, // 85 mushroomSeed
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 86 sproutMushroom
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 87 mushroom
    {SubstanceState::Powder, 300, 10, 0, true, false, 0}, // 88 hyacinthSeed
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 89 sproutHyacinth
    {SubstanceState::Solid, 2000, 10, 0, true, false, 0}, // 90 hyacinth
    {SubstanceState::Gas, 1, 20, 0, false, false, 0}, // 91 uvLamp
    {SubstanceState::Solid, 3100, 10, 18, true, false, 0}, // 92 fluorite
    {SubstanceState::Powder, 1740, 10, 0, true, false, 0}, // 93 magnesium
}};

} // namespace

// The pointer refers to static constant data: the caller must not free it, may keep it for the
// program's whole run, and gets the same address for the same kind each time. Callers that may
// hold an unchecked number cast to ElementType must test for nullptr before reading a field.
const ElementBaseInfo* FindElementBaseInfo(ElementType type)
{
    // An enum variable can hold a number that names no kind, so the test is made on the plain
    // signed value, where a negative number still shows as negative. CellSummary::Of checks a
    // cell's kind in the same way.
    const auto value = static_cast<int32_t>(type);
    // The check has to come before the indexing, because operator[] of std::array does no range
    // check and the cast to size_t would turn -1 into a huge index. For example, mercury (73)
    // returns the address of row 73, a liquid of density 13500, while 94 returns nullptr.
    return IsValidElementType(value) ? &kBaseTable[static_cast<size_t>(value)] : nullptr;
}
