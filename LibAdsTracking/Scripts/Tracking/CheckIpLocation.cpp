/*
 * Finds the device's country over HTTP and keeps one China flag in PlayerPrefs, which
 * IsChinaCountry reads. Awake lets one component live and starts the lookup; the coroutine waits
 * for a network, sends the request, then either stores the answer or schedules another attempt. A
 * failed attempt leaves the flag alone, so the previous answer stays in force.
 */
#include "LibAdsTracking/Scripts/Tracking/CheckIpLocation.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Prefs/PlayerPrefs.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/NetworkReachability.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

namespace LibAds {

CheckIpLocation* CheckIpLocation::instance = nullptr;

namespace {

// Only `s` is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsTwoLetterCode(const std::string& s) {
    // std::isalpha depends on the locale and may accept bytes above 0x7F, so the range tests limit
    // the code to ASCII letters.
    return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::isalpha(static_cast<unsigned char>(s[1])) && static_cast<unsigned char>(s[0]) < 0x80 &&
           static_cast<unsigned char>(s[1]) < 0x80;
}

} // namespace

// With nothing stored yet the default 0 applies, and the device counts as outside China.
bool CheckIpLocation::IsChinaCountry() { return Engine::PlayerPrefs::GetInt(PrefKeyChina, 0) == 1; }

void CheckIpLocation::SetIsChinaCountry(bool china) { Engine::PlayerPrefs::SetInt(PrefKeyChina, china ? 1 : 0); }

void CheckIpLocation::Awake() {
    if (instance && instance != this) {
        Engine::Object::Destroy(this);  // the component only, not its object
        return;
    }
    instance = this;
    GetCurrrentIpLocation();
}

void CheckIpLocation::OnDestroy() {
    // A duplicate destroyed by Awake also gets here and must not clear the pointer to the
    // component that stays.
    if (instance == this) instance = nullptr;
}

bool CheckIpLocation::IsAcceptedUrl(std::string_view url, bool allowLoopbackHttp) {
    if (StartsWithNoCase(url, "https://")) return url.size() > 8;
    if (!allowLoopbackHttp || !StartsWithNoCase(url, "http://")) return false;
    std::string_view rest = url.substr(7);
    for (std::string_view host : {"127.0.0.1", "[::1]"}) {
        // The host must be followed by the end, a port or a path. Otherwise
        // "127.0.0.1.example.com" would pass as loopback because it begins with the same
        // characters.
        if (rest.substr(0, host.size()) == host &&
            (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/')) {
            return true;
        }
    }
    return false;
}

void CheckIpLocation::GetCurrrentIpLocation() {
    // The running test keeps a second call from starting a parallel lookup.
    if (AdsLibConfig::URL_CHECK_LOCATION.empty() || corou.IsRunning()) return;
    if (!IsAcceptedUrl(AdsLibConfig::URL_CHECK_LOCATION, AdsSettings::Current().allowLoopbackHttp)) {
        Engine::Debug::LogError("[CheckIpLocation] URL kiem tra quoc gia phai la https -> bo qua");
        return;
    }
    corou = StartCoroutine(ieGetLocation());
}

Engine::Routine CheckIpLocation::ieGetLocation() {
    while (!Engine::NetworkReachability::IsReachable()) co_await Engine::WaitForNextFrame{};
    const AdsSettings& settings = AdsSettings::Current();
    Engine::HttpGetOptions options;
    options.timeoutSeconds = settings.countryCheckTimeoutSeconds;
    options.maxBodyBytes = settings.countryCheckMaxBodyBytes;
    auto request = Engine::HttpClient::Get(AdsLibConfig::URL_CHECK_LOCATION, options);
    while (!request->IsDone()) co_await Engine::WaitForNextFrame{};

    const Engine::HttpResponse& response = request->Response();
    const auto answer = ReadAnswer(response.status, response.succeeded, response.succeeded ? response.body : "");
    if (!answer) {
        // The old timer is stopped first so that one retry at most is pending. The retry starts a
        // new coroutine, so this one must end: while it runs, GetCurrrentIpLocation returns at
        // once.
        AdsTimerExtension::SafeKill(retryTimer_);
        retryTimer_ = AdsTimer::DelayedCall(
            this, static_cast<float>(RETRY_DELAY), [this] { GetCurrrentIpLocation(); }, false, true);
        co_return;
    }
    answered_ = true;
    // An answer without a country stores 0 as well, replacing an earlier 1.
    SetIsChinaCountry(answer->country == "CN");
    Engine::Debug::Log("[CheckIpLocation] country = " + answer->country);
}

// An empty optional means no usable answer and leads to a retry, while a returned record ends the
// lookup even if its country is empty. For example, {"country":"VN"} and {} are both answers, but
// {"country":5} is not.
std::optional<FormLocationData> CheckIpLocation::ReadAnswer(long status, bool succeeded, const std::string& body) {
    if (!succeeded || status != 200) return std::nullopt;
    // Outside text never reaches the log: only what went wrong, and the size of the body.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    // Parsing is told not to throw, so malformed text arrives here as a discarded value.
    if (j.is_discarded() || !j.is_object()) {
        Engine::Debug::LogWarning("[CheckIpLocation] parse loi: body khong phai JSON object (" +
                                  std::to_string(body.size()) + " bytes)");
        return std::nullopt;
    }
    FormLocationData data;
    const auto it = j.find("country");
    if (it == j.end() || it->is_null()) return data;  // no country: not China
    if (!it->is_string()) {
        Engine::Debug::LogWarning("[CheckIpLocation] parse loi: country khong phai chuoi");
        return std::nullopt;
    }
    data.country = it->get<std::string>();
    if (!IsTwoLetterCode(data.country)) {
        Engine::Debug::LogWarning("[CheckIpLocation] country khong phai ma 2 chu cai -> bo qua");
        return std::nullopt;
    }
    return data;
}

} // namespace LibAds
