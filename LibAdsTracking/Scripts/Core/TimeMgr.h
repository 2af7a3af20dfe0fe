#pragma once

namespace LibAds {

class TimeMgr {
public:
    // Real seconds since start-up when the front object was created: the origin of the enter-game wait.
    static inline float markTimeEnterGame = 0.0f;
};

} // namespace LibAds
