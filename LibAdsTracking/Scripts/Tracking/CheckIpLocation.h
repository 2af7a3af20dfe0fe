#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"

namespace LibAds {

class AdsTimer;

// The endpoint's answer; only `country` is read.
struct FormLocationData {
    std::string country;
};

// Asks the game's country endpoint where the device is and stores whether it is China in the
// preference "ipcountrycn" (revenue records are not sent while it says so). One check per app
// run, started at creation; without an answer it retries every 120 s of real time.
class CheckIpLocation : public Engine::Behaviour {
public:
    static constexpr std::string_view PrefKeyChina = "ipcountrycn";
    static constexpr double RETRY_DELAY = 120.0;

    static CheckIpLocation* instance;

    static bool IsChinaCountry();
    static void SetIsChinaCountry(bool china);

    void Awake() override;
    void OnDestroy() override;
    void GetCurrrentIpLocation();

    bool isChecking() const { return corou.IsRunning(); }
    bool hasAnswer() const { return answered_; }

    // The reply rules, apart from the network: nothing means "no answer" (retry later).
    static std::optional<FormLocationData> ReadAnswer(long status, bool succeeded, const std::string& body);
    // Only https addresses, and plain http to a loopback address when the settings allow it.
    static bool IsAcceptedUrl(std::string_view url, bool allowLoopbackHttp);

private:
    Engine::Routine ieGetLocation();

    Engine::Coroutine corou;
    bool answered_ = false;
    std::shared_ptr<AdsTimer> retryTimer_;
};

} // namespace LibAds
