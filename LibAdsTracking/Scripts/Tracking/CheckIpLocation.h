#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "LibAdsTracking/Scripts/Utils/AdsTimerHost.h"

namespace Engine {
class HttpRequest;
}

namespace LibAds {

class AdsTimer;

// The endpoint's answer; only `country` is read.
struct FormLocationData {
    std::string country;
};

// Asks the game's country endpoint where the device is and stores whether it is China in the
// preference "ipcountrycn" (revenue records are not sent while it says so). One check per app
// run; without an answer it retries every 120 s of real time.
//
// Runs as a per-frame step: its owner calls Awake() once and Update() every frame (after the
// HTTP client's poll). Its retry timer lives on its own host, so it ends with the component.
class CheckIpLocation {
public:
    static constexpr std::string_view PrefKeyChina = "ipcountrycn";
    static constexpr double RETRY_DELAY = 120.0;

    CheckIpLocation() = default;
    ~CheckIpLocation();
    CheckIpLocation(const CheckIpLocation&) = delete;
    CheckIpLocation& operator=(const CheckIpLocation&) = delete;

    static CheckIpLocation* instance;

    static bool IsChinaCountry();
    static void SetIsChinaCountry(bool china);

    // False when another check already is `instance`: the caller then drops this one.
    bool Awake();
    void Update();
    void GetCurrrentIpLocation();

    bool isChecking() const { return state_ != State::Idle; }
    bool hasAnswer() const { return answered_; }

    // The reply rules, apart from the network: nothing means "no answer" (retry later).
    static std::optional<FormLocationData> ReadAnswer(long status, bool succeeded, const std::string& body);
    // Only https addresses, and plain http to a loopback address when the settings allow it.
    static bool IsAcceptedUrl(std::string_view url, bool allowLoopbackHttp);

private:
    enum class State { Idle, WaitingForNetwork, WaitingForReply };
    void Step();
    void OnReply();
    void ScheduleRetry();

    State state_ = State::Idle;
    bool answered_ = false;
    std::shared_ptr<Engine::HttpRequest> request_;
    AdsTimerHost timers_;
    std::shared_ptr<AdsTimer> retryTimer_;
};

} // namespace LibAds
