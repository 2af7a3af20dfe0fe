#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"

// What the pass reads of a cell without opening its record: the kind (for dispatch), what the
// movement test compares, and the temperature the heat scans read (every cell of a body of
// liquid scans its ring in the same frame). The board keeps one summary per cell beside the
// records, small enough to stay in cache where the records do not; every write of a record
// updates it.
struct CellSummary {
    static constexpr uint8_t kNoKind = 0xFF; // a kind value outside 0 … 93
    // The temperature of a cell outside −32767 … 32767 (only a loaded record can hold one) is
    // not kept here: a reader takes it from the record.
    static constexpr int16_t kFarTemperature = INT16_MIN;

    int32_t density;
    uint8_t kind;
    bool solid;
    int16_t temperature;

    static int16_t Near(int32_t temperature)
    {
        return temperature > INT16_MIN && temperature <= INT16_MAX ? static_cast<int16_t>(temperature)
                                                                   : kFarTemperature;
    }
    static CellSummary Of(const BaseElement& cell)
    {
        const auto value = static_cast<int32_t>(cell.elementType);
        return CellSummary{cell.density, IsValidElementType(value) ? static_cast<uint8_t>(value) : kNoKind,
            cell.substanceState == SubstanceState::Solid, Near(cell.temperature)};
    }
};

static_assert(sizeof(CellSummary) == 8);
