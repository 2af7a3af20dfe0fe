#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"

// Which tool routine a selected kind runs.
enum class GridToolRoutine : uint8_t {
    None,
    Platform,
    Spray,
    Seed,
    Grenade,
    ThunderPoint,
    Bomb,
    Meteor,
    NuclearBomb,
};

struct GridToolChoice {
    GridToolRoutine routine = GridToolRoutine::None;
    // The kind the routine draws (the pump kind, rotSpore for rot, …).
    ElementType kind = ElementType::air;

    friend constexpr bool operator==(const GridToolChoice&, const GridToolChoice&) = default;
};

class GridToolTable {
public:
    static constexpr int kToolKindCount = 51;
    static constexpr int kPumpSourceCount = 14;

    // The routine of a selected kind, with the pump on or off.
    static GridToolChoice ToolFor(ElementType selected, bool pumpOn);
    // The pump kind a source kind is drawn as while the pump is on.
    static std::optional<ElementType> PumpKindOf(ElementType source);
    static bool IsPumpSource(ElementType kind) { return PumpKindOf(kind).has_value(); }
    static bool IsPumpKind(ElementType kind);

    // The 14 pump sources in table order.
    static const std::array<ElementType, kPumpSourceCount>& PumpSources();
};
