#pragma once

#include <cstdint>

struct ThunderConfig {
    // Visits the bolt stays bright (para0), then dim (para1), before it goes.
    static constexpr int32_t MinTimeInState1 = 3;
    static constexpr int32_t MaxTimeInState1 = 6;
    static constexpr int32_t MinTimeInState2 = 3;
    static constexpr int32_t MaxTimeInState2 = 11;
};
