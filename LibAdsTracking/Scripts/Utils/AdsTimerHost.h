#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace LibAds {

class AdsTimer;

// Runs the library's timers between frames: its owner calls Tick() once per frame. Destroying
// the host ends every timer on it, as a routine ends with its scene object.
class AdsTimerHost {
public:
    AdsTimerHost() = default;
    ~AdsTimerHost();
    AdsTimerHost(const AdsTimerHost&) = delete;
    AdsTimerHost& operator=(const AdsTimerHost&) = delete;

    void Tick();
    int64_t tickCount() const { return ticks_; }
    size_t activeCount() const;

    // The host of the library's front object: loaders and the country check run their timers
    // on it. None while there is no front object.
    static AdsTimerHost* Main();
    static void SetMain(AdsTimerHost* host);

private:
    friend class AdsTimer;
    void Add(std::shared_ptr<AdsTimer> timer);

    std::vector<std::shared_ptr<AdsTimer>> timers_;
    std::vector<std::shared_ptr<AdsTimer>> running_;
    int64_t ticks_ = 0;
};

} // namespace LibAds
