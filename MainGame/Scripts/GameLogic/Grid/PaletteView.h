#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/Color32.h"

// A read-only palette the pass draws colours from. Palettes are validated when the board is
// created, so every index the rules use is inside.
struct PaletteView {
    const Color32* data = nullptr;
    int32_t length = 0;

    const Color32& operator[](int32_t k) const { return data[k]; }
};
