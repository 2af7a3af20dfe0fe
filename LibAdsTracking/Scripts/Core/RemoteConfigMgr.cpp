/*
 * Registers the library's defaults from one key table, then brings in newer values with a
 * coroutine that polls its tasks once a frame. Activation starts only after a successful fetch,
 * and both share one deadline. Failures are logged and end the routine instead of being raised to
 * whoever runs it.
 */
#include "LibAdsTracking/Scripts/Core/RemoteConfigMgr.h"

#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "LibAdsTracking/Scripts/Core/ConfigAds.h"

namespace LibAds {

const std::string& RemoteConfigMgr::defaultConfigAds() {
    static const std::string text = ConfigAds::LoadDefaultJson();
    return text;
}

const std::map<FirebaseRemoteKey, RemoteConfigMgr::KeyInfo>& RemoteConfigMgr::KeyTable() {
    static const std::map<FirebaseRemoteKey, KeyInfo> table{
        {FirebaseRemoteKey::ConfigAds, {"ConfigAds", defaultConfigAds()}},
        {FirebaseRemoteKey::TimeWaitShowSplash, {"TimeWaitShowSplash", 8LL}},
    };
    return table;
}

std::string RemoteConfigMgr::KeyText(FirebaseRemoteKey key) {
    auto it = KeyTable().find(key);
    // A key without a table entry gives an empty name, which GetValueRemoteConfig would pass on to
    // the service.
    return it == KeyTable().end() ? std::string() : it->second.key;
}

void RemoteConfigMgr::LoadDefaultConfig() {
    std::map<std::string, Engine::RemoteConfigService::DefaultValue> defaults;
    for (const auto& [k, info] : KeyTable()) defaults[info.key] = info.defaultValue;
    // The service applies them at once; nothing waits for the task.
    Engine::RemoteConfigService::Instance().SetDefaults(defaults);
}

Engine::Routine RemoteConfigMgr::ieFetchAndActivateRemoteConfig() {
    auto& service = Engine::RemoteConfigService::Instance();
    // Computed once for both waits: with the 5 second limit, a fetch that takes 3 seconds leaves 2
    // for the activation.
    const double deadline = Engine::Time::realtimeSinceStartup() + REMOTE_CONFIG_FETCH_TIMEOUT;
    auto pastDeadline = [deadline] { return Engine::Time::realtimeSinceStartup() >= deadline; };

    // The task is declared outside the try block because the polling below needs it, so it starts
    // as a failed placeholder until FetchAsync returns the real one.
    Engine::RemoteConfigTask fetch = Engine::RemoteConfigTask::Failed("no request");
    try {
        fetch = service.FetchAsync(0.0);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[RemoteConfigMgr] khong goi duoc FetchAsync: ") + e.what());
        co_return;
    }
    while (!fetch.IsCompleted() && !pastDeadline()) co_await Engine::WaitForNextFrame{};
    // Covers a fetch that failed and one still running at the deadline; in both cases nothing is
    // activated by this routine.
    if (!fetch.IsSucceeded()) {
        Engine::Debug::LogWarning(fmt::format(
            "[RemoteConfigMgr] fetch remote config that bai/qua {}s -> phien nay dung gia tri cu",
            REMOTE_CONFIG_FETCH_TIMEOUT));
        co_return;
    }

    Engine::RemoteConfigTask activate = Engine::RemoteConfigTask::Failed("no request");
    try {
        activate = service.ActivateAsync();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[RemoteConfigMgr] khong goi duoc ActivateAsync: ") + e.what());
        co_return;
    }
    while (!activate.IsCompleted() && !pastDeadline()) co_await Engine::WaitForNextFrame{};
    // Success is tested first, so an activation that completes just as time runs out still counts.
    // The last branch is reached only by a completed task, whose error text can then be reported.
    if (activate.IsSucceeded()) {
        Engine::Debug::Log("[RemoteConfigMgr] remote config da activate");
    } else if (!activate.IsCompleted()) {
        // The values may still be activated later; this run goes on without waiting for them.
        Engine::Debug::LogWarning(fmt::format(
            "[RemoteConfigMgr] activate remote config qua {}s -> phien nay co the dung gia tri cu",
            REMOTE_CONFIG_FETCH_TIMEOUT));
    } else {
        Engine::Debug::LogWarning("[RemoteConfigMgr] activate remote config that bai: " + activate.Error());
    }
}

} // namespace LibAds
