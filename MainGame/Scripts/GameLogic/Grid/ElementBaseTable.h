#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/SubstanceState.h"

// The base values that typing a cell as a kind writes.
struct ElementBaseInfo {
    SubstanceState substanceState;
    int32_t density;
    int32_t temperature;
    int32_t thermalConductivity;
    bool isCanCorrode;
    bool isFire;
    uint8_t keep; // ElementBaseInfo::kKeep… bits: fields the kind leaves as they were

    static constexpr uint8_t kKeepTemperature = 1;
    // Only the conductivity is written (simpleColor keeps what it was made from).
    static constexpr uint8_t kKeepAll = 2;
};

// Row of a kind in the base table; nullptr for a value outside 0 … 93.
const ElementBaseInfo* FindElementBaseInfo(ElementType type);
