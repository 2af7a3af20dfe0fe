#pragma once

#include <cstdint>

struct ThunderConfig {
    static constexpr int32_t MinTimeInState1 = 3;
    static constexpr int32_t MaxTimeInState1 = 6;
    static constexpr int32_t MinTimeInState2 = 3;
    static constexpr int32_t MaxTimeInState2 = 11;
};
