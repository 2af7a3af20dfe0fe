#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"

// What the pass reads of a cell without opening its record: the kind (for dispatch) and what
// the movement test compares. The board keeps one summary per cell beside the records, small
// enough to stay in cache where the records do not; every write of a record updates it.
struct CellSummary {
    static constexpr uint8_t kNoKind = 0xFF; // a kind value outside 0 … 93

    int32_t density;
    uint8_t kind;
    bool solid;
    uint8_t unused[2];

    static CellSummary Of(const BaseElement& cell)
    {
        const auto value = static_cast<int32_t>(cell.elementType);
        return CellSummary{cell.density,
            IsValidElementType(value) ? static_cast<uint8_t>(value) : kNoKind,
            cell.substanceState == SubstanceState::Solid, {0, 0}};
    }
};

static_assert(sizeof(CellSummary) == 8);
