#include "LibAdsTracking/Scripts/Utils/AdsTimerHost.h"

#include <algorithm>

#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

namespace LibAds {
namespace {
AdsTimerHost*& MainHost() {
    static AdsTimerHost* host = nullptr;
    return host;
}
} // namespace

AdsTimerHost::~AdsTimerHost() {
    for (auto& t : timers_) {
        t->running_ = false;
        t->host_ = nullptr;
    }
    if (MainHost() == this) MainHost() = nullptr;
}

AdsTimerHost* AdsTimerHost::Main() { return MainHost(); }
void AdsTimerHost::SetMain(AdsTimerHost* host) { MainHost() = host; }

void AdsTimerHost::Add(std::shared_ptr<AdsTimer> timer) { timers_.push_back(std::move(timer)); }

size_t AdsTimerHost::activeCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->IsActive(); }));
}

void AdsTimerHost::Tick() {
    ++ticks_;
    // Callbacks may start or kill timers: walk the ones present when the tick began.
    running_.assign(timers_.begin(), timers_.end());
    for (auto& t : running_) {
        if (t->running_ && !t->killed_) t->Step(ticks_);
    }
    running_.clear();
    std::erase_if(timers_, [](const auto& t) {
        if (t->running_ && !t->killed_) return false;
        t->callback_ = nullptr;  // drops what the callback captured, so no cycle outlives the timer
        return true;
    });
}

} // namespace LibAds
