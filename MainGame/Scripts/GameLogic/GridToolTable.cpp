/*
 * Decides which drawing routine a selected kind runs and which kind that routine writes. With the
 * pump on, ToolFor searches the pump table first and turns to its switch only when no row matches.
 * The other lookups read the same table, so a pump pairing is defined in one place.
 */
#include "MainGame/Scripts/GameLogic/GridToolTable.h"

namespace {

using ET = ElementType;

struct PumpRow {
    ET source;
    ET pump;
};

// The row count must equal kPumpSourceCount. Too many rows do not compile, but too few do, leaving
// zero-valued rows that the searches below would also match.
constexpr std::array<PumpRow, GridToolTable::kPumpSourceCount> kPumpRows{{
    {ET::water, ET::pumpWater},
    {ET::fire, ET::pumpFire},
    {ET::acid, ET::pumpAcid},
    {ET::sand, ET::pumpSand},
    {ET::snow, ET::pumpSnow},
    {ET::gunpowder, ET::pumpGunpowder},
    {ET::petrol, ET::pumpPetrol},
    {ET::methane, ET::pumpMethane},
    {ET::soil, ET::pumpSoil},
    {ET::lava, ET::pumpLava},
    {ET::thunder, ET::pumpThunder},
    {ET::fireworkPowder, ET::pumpFireworkPowder},
    {ET::neon, ET::pumpNeon},
    {ET::flame, ET::pumpFlame},
}};

} // namespace

std::optional<ElementType> GridToolTable::PumpKindOf(ElementType source)
{
    for (const PumpRow& row : kPumpRows) {
        if (row.source == source) {
            return row.pump;
        }
    }
    return std::nullopt;
}

bool GridToolTable::IsPumpKind(ElementType kind)
{
    for (const PumpRow& row : kPumpRows) {
        if (row.pump == kind) {
            return true;
        }
    }
    return false;
}

const std::array<ElementType, GridToolTable::kPumpSourceCount>& GridToolTable::PumpSources()
{
    // Copied from the table on the first call; being static, the returned reference stays valid.
    static const std::array<ElementType, kPumpSourceCount> sources = [] {
        std::array<ElementType, kPumpSourceCount> out{};
        for (size_t i = 0; i < kPumpRows.size(); ++i) {
            out[i] = kPumpRows[i].source;
        }
        return out;
    }();
    return sources;
}

GridToolChoice GridToolTable::ToolFor(ElementType selected, bool pumpOn)
{
    using R = GridToolRoutine;
    // Pumps are stamped solidly, not sprayed: water gives Platform with pumpWater. Wood has no
    // row, so it falls through and gives Platform with wood either way.
    if (pumpOn) {
        if (auto pump = PumpKindOf(selected)) {
            return {R::Platform, *pump};
        }
    }
    switch (selected) {
    case ET::diamond:
    case ET::wood:
    case ET::brick:
    case ET::ice:
    case ET::blackHole:
    case ET::metal:
    case ET::candleWick:
    case ET::tnt:
    case ET::coal:
    case ET::glass:
    case ET::magnet:
    case ET::fluorite:
        return {R::Platform, selected};
    case ET::water:
    case ET::fire:
    case ET::acid:
    case ET::sand:
    case ET::snow:
    case ET::gunpowder:
    case ET::petrol:
    case ET::methane:
    case ET::soil:
    case ET::lava:
    case ET::fireworkPowder:
    case ET::neon:
    case ET::flame:
    case ET::ant:
    case ET::Sodium:
    case ET::fish:
    case ET::butterfly:
    case ET::liquidNitrogen:
    case ET::NaCl:
    case ET::mercury:
    case ET::dryIce:
    case ET::phosphorus:
    case ET::antimatter:
    case ET::quicklime:
    case ET::ironFilings:
    case ET::uvLamp:
    case ET::magnesium:
        return {R::Spray, selected};
    // The spray receives rotSpore, so the odds and targets in GridTools are looked up under that
    // kind, not under rot.
    case ET::rot:
        return {R::Spray, ET::rotSpore};
    case ET::thunder:
        return {R::ThunderPoint, ET::thunderPoint};
    case ET::grassSeed:
    case ET::flowerSeed:
    case ET::lianaSeed:
    case ET::lotusSeed:
    case ET::mushroomSeed:
    case ET::hyacinthSeed:
        return {R::Seed, selected};
    case ET::grenade:
        return {R::Grenade, ET::grenade};
    case ET::bomb:
        return {R::Bomb, ET::bomb};
    case ET::meteor:
        return {R::Meteor, ET::meteor};
    case ET::nuclearBomb:
        return {R::NuclearBomb, ET::nuclearBomb};
    // Kinds not listed, among them air and the pump kinds themselves, get the default choice: no
    // routine.
    default:
        return {};
    }
}
