/*
 * Converts between element kinds and their names through one table indexed by the kind's value.
 * ElementTypeName reads the table directly and ParseElementType searches it, so a name from the
 * first leads back to the same kind in the second.
 */
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"

#include <array>

namespace {

// The position is the kind's value, so the order must match the enum: "lava" stands at 24 because
// ElementType::lava is 24. A name left out shifts those after it and still compiles, with an empty
// name at the end; one too many does not compile.
constexpr std::array<std::string_view, kElementTypeCount> kNames = {
    "air",
    "water",
    "fire",
    "vapor",
    "diamond",
    "wood",
    "ash",
    "brick",
    "acid",
    "sand",
    "ice",
    "snow",
    "spark",
    "gunpowder",
    "petrol",
    "methane",
    "soil",
    "grassSeed",
    "sproutGrass",
    "flowerSeed",
    "sproutFlower",
    "treeWood",
    "petal",
    "acidGas",
    "lava",
    "blackHole",
    "thunder",
    "pumpThunder",
    "thunderPoint",
    "metal",
    "pumpWater",
    "pumpFire",
    "pumpAcid",
    "pumpSand",
    "pumpSnow",
    "pumpGunpowder",
    "pumpPetrol",
    "pumpMethane",
    "pumpSoil",
    "pumpLava",
    "fireworkPowder",
    "fireWork",
    "pumpFireworkPowder",
    "candleWick",
    "ant",
    "neon",
    "pumpNeon",
    "tnt",
    "sproutLiana",
    "lianaSeed",
    "Sodium",
    "NaOH",
    "fish",
    "butterfly",
    "lotusSeed",
    "sproutLotus",
    "lotus",
    "lotusLeaf",
    "bomb",
    "meteor",
    "nuclearBomb",
    "simpleColor",
    "coal",
    "grenade",
    "liquidNitrogen",
    "Nitrogen",
    "freezeSolid",
    "glass",
    "meltingGlass",
    "flame",
    "pumpFlame",
    "NaCl",
    "rust",
    "mercury",
    "mercuryVapor",
    "rot",
    "rotSpore",
    "dryIce",
    "carbonDioxide",
    "phosphorus",
    "antimatter",
    "quicklime",
    "slakedLime",
    "magnet",
    "ironFilings",
    "mushroomSeed",
    "sproutMushroom",
    "mushroom",
    "hyacinthSeed",
    "sproutHyacinth",
    "hyacinth",
    "uvLamp",
    "fluorite",
    "magnesium",
};

} // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view ElementTypeName(ElementType type)
{
    const auto value = static_cast<int32_t>(type);
    return IsValidElementType(value) ? kNames[static_cast<size_t>(value)] : std::string_view{};
}

std::optional<ElementType> ParseElementType(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            // The index of the match is the kind itself: "mercury" is found at 73, which is
            // ElementType::mercury.
            return static_cast<ElementType>(i);
        }
    }
    return std::nullopt;
}
