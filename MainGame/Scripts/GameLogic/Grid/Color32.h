#pragma once

#include <cstdint>

// One RGBA colour, 8 bits per channel, laid out as the board texture's pixels.
struct Color32 {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

static_assert(sizeof(Color32) == 4);
