/*
 * Connects the MAX network to the loaders. CreateStream makes a loader and, except for native,
 * keeps it in the list of its format; the handlers from RegisterCallbacks search those lists by ad
 * unit id and pass each event on. Init sets the back-to-back parameter, subscribes and only then
 * starts the network, so only full-screen loaders created by then count in that parameter. Revenue
 * events skip the loaders and go straight to the two trackers. The handlers hold a bare pointer to
 * the adapter, so the destructor removes them.
 */
#include "LibAdsTracking/Scripts/Ads/Applovin.h"

#include <algorithm>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Ads/MaxBannerStream.h"
#include "LibAdsTracking/Scripts/Ads/MaxFullscreenStream.h"
#include "LibAdsTracking/Scripts/Ads/MaxMrecStream.h"
#include "LibAdsTracking/Scripts/Ads/MaxNativeStream.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"

namespace LibAds {
namespace {

using Network = Engine::SimulatedApplovinNetwork;
using Info = Engine::SimulatedAdInfo;
using Error = Engine::SimulatedAdError;

// The format comes from the ad unit id's companion field in the event, not from the loader, so
// revenue can be reported even when no loader lists the id.
MaxAdInfo ToMax(const Info& info) {
    return {info.adUnitIdentifier, info.adFormat, info.networkName, info.placement, info.revenue};
}

// Adds the handler and returns the action that removes it again by its key. The action keeps a
// reference to the event, so the event must outlive it.
template <class E, class H>
std::function<void()> Subscribe(E& event, H handler) {
    const Engine::HandlerKey key = event.Add(std::move(handler));
    return [&event, key] { event.Remove(key); };
}

} // namespace

// The network is a shared instance that can outlive the adapter; a handler left behind would be
// called with a dangling pointer.
Applovin::~Applovin() {
    for (auto& off : unsubscribe_) off();
}

bool Applovin::Supports(AdsFormat) { return true; }

// Only the two full-screen layouts depend on the script. The range test relies on the declaration
// order of NativeScriptType: each value from ForceShowClose to TwoStep, both included, is
// accepted.
bool Applovin::SupportsNative(NativeLayoutType layout, NativeScriptType script) {
    switch (layout) {
        case NativeLayoutType::Collapsible:
        case NativeLayoutType::FixedInScreen: return true;
        case NativeLayoutType::FullscreenSingleAds:
        case NativeLayoutType::FullscreenSplitAds:
            return script >= NativeScriptType::ForceShowClose && script <= NativeScriptType::TwoStep;
        case NativeLayoutType::None: break;
    }
    return false;
}

void Applovin::Register() {
    AdsMgr::SetAdapterFactory(AdsNetwork::Applovin, [] { return std::make_shared<Applovin>(); });
}

// The adapter shares ownership of a listed loader with the caller, so events still find it for as
// long as the adapter lives. A native loader is returned without being listed, and no handler here
// reaches it.
std::shared_ptr<AdsStream> Applovin::CreateStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                                                  std::vector<std::shared_ptr<ConfigAdsDetail>> usages) {
    switch (format) {
        case AdsFormat::Banner: {
            auto s = std::make_shared<MaxBannerStream>(index, std::move(adUnitIds), std::move(usages));
            bannerStreams.push_back(s);
            return s;
        }
        case AdsFormat::AppOpen:
        case AdsFormat::Inter:
        case AdsFormat::Reward: {
            auto s = std::make_shared<MaxFullscreenStream>(index, format, std::move(adUnitIds), std::move(usages));
            fullscreenStreams.push_back(s);
            return s;
        }
        case AdsFormat::Mrec: {
            auto s = std::make_shared<MaxMrecStream>(index, std::move(adUnitIds), std::move(usages));
            mrecStreams.push_back(s);
            return s;
        }
        case AdsFormat::Native:
            return std::make_shared<MaxNativeStream>(index, std::move(adUnitIds), std::move(usages));
    }
    // Reached only for a value outside the listed formats; the caller then gets no loader.
    return nullptr;
}

void Applovin::Init() {
    // Parameter and handlers come before InitializeSdk, so the network starts with the parameter
    // set and an event raised during the call already has a receiver.
    SetDisableB2B();
    RegisterCallbacks();
    auto& network = Network::Instance();
    unsubscribe_.push_back(Subscribe(network.onSdkInitialized, [this] {
        Engine::Debug::Log("[Applovin] MAX SDK init xong");
        OnInited();
    }));
    network.InitializeSdk();
}

// Gathers the ids of the interstitial and rewarded loaders that have a waterfall of two or more.
// With interstitial ids a and b and a single rewarded id c, the value is "a,b". When nothing
// qualifies, the parameter is not sent at all.
void Applovin::SetDisableB2B() {
    std::string joined;
    for (const auto& s : fullscreenStreams) {
        if (s->AdUnitIds.size() < 2 || s->Format == AdsFormat::AppOpen) continue;
        for (const auto& id : s->AdUnitIds) {
            if (!joined.empty()) joined += ',';
            joined += id;
        }
    }
    if (joined.empty()) return;
    Network::Instance().SetExtraParameter(DisableB2BKey, joined);
    Engine::Debug::Log(std::string("[Applovin] ") + DisableB2BKey + " = " + joined);
}

void Applovin::ForFullscreen(const std::string& adUnitId, AdsFormat format,
                             const std::function<void(MaxFullscreenStream&)>& action) {
    // A handler may change the list (a close reloads); walk a copy.
    const auto streams = fullscreenStreams;
    // The format is compared as well as the id, and the walk does not stop at the first match: two
    // loaders that list the same id both get the event.
    for (const auto& s : streams) {
        if (s->Format != format) continue;
        if (std::find(s->AdUnitIds.begin(), s->AdUnitIds.end(), adUnitId) == s->AdUnitIds.end()) continue;
        action(*s);
    }
}

void Applovin::RegisterCallbacks() {
    auto& network = Network::Instance();
    // The stored handlers copy the adapter pointer and the format, because this local helper is
    // gone when events arrive. The inner actions may take the id by reference, since ForFullscreen
    // runs them before it returns.
    auto fullscreen = [this](Network::FullscreenEvents& e, AdsFormat format) {
        unsubscribe_.push_back(Subscribe(e.onLoaded, [this, format](const std::string& id, const Info&) {
            ForFullscreen(id, format, [&id](MaxFullscreenStream& s) { s.HandleLoaded(id); });
        }));
        unsubscribe_.push_back(Subscribe(e.onLoadFailed, [this, format](const std::string& id, const Error& error) {
            ForFullscreen(id, format, [&id, &error](MaxFullscreenStream& s) { s.HandleLoadFailed(id, error.code); });
        }));
        // The loader learns only which id failed to show; the error and the ad details are dropped
        // here.
        unsubscribe_.push_back(
            Subscribe(e.onDisplayFailed, [this, format](const std::string& id, const Error&, const Info&) {
                ForFullscreen(id, format, [&id](MaxFullscreenStream& s) { s.HandleShowFailed(id); });
            }));
        unsubscribe_.push_back(Subscribe(e.onHidden, [this, format](const std::string& id, const Info&) {
            ForFullscreen(id, format, [&id](MaxFullscreenStream& s) { s.HandleClosed(id); });
        }));
        // Only rewarded ads can earn a reward, so the other two formats get no such handler.
        if (format == AdsFormat::Reward) {
            unsubscribe_.push_back(Subscribe(
                e.onReceivedReward, [this](const std::string& id, const Engine::SimulatedReward&, const Info&) {
                    ForFullscreen(id, AdsFormat::Reward, [&id](MaxFullscreenStream& s) { s.HandleRewarded(id); });
                }));
        }
        unsubscribe_.push_back(
            Subscribe(e.onRevenuePaid, [](const std::string&, const Info& info) { TrackRevenue(ToMax(info)); }));
    };
    fullscreen(network.interstitial, AdsFormat::Inter);
    fullscreen(network.rewarded, AdsFormat::Reward);
    fullscreen(network.appOpen, AdsFormat::AppOpen);

    unsubscribe_.push_back(Subscribe(network.banner.onLoaded, [this](const std::string& id, const Info&) {
        Engine::Debug::Log("[Applovin] banner loaded " + id);
        // Walks a copy, as ForFullscreen does, so a change to the list during the walk cannot
        // invalidate the iteration.
        const auto streams = bannerStreams;
        for (const auto& s : streams) {
            if (s->AdUnitId() == id) s->HandleLoaded();
        }
    }));
    // A failure is only logged: the loader keeps its state, and a banner that had loaded before
    // still counts as ready.
    unsubscribe_.push_back(Subscribe(network.banner.onLoadFailed, [](const std::string& id, const Error& error) {
        Engine::Debug::Log("[Applovin] banner load fail " + id + " : " + error.code);
    }));
    unsubscribe_.push_back(Subscribe(network.banner.onClicked, [](const std::string&, const Info&) { OnClicked(); }));
    unsubscribe_.push_back(
        Subscribe(network.banner.onRevenuePaid, [](const std::string&, const Info& info) { TrackRevenue(ToMax(info)); }));

    unsubscribe_.push_back(Subscribe(network.mrec.onLoaded, [this](const std::string& id, const Info&) {
        const auto streams = mrecStreams;
        for (const auto& s : streams) {
            if (s->AdUnitId() == id) s->HandleLoaded();
        }
    }));
    unsubscribe_.push_back(Subscribe(network.mrec.onLoadFailed, [](const std::string& id, const Error& error) {
        Engine::Debug::Log("[Applovin] mrec load fail " + id + " : " + error.code);
    }));
    unsubscribe_.push_back(Subscribe(network.mrec.onClicked, [](const std::string&, const Info&) { OnClicked(); }));
    unsubscribe_.push_back(
        Subscribe(network.mrec.onRevenuePaid, [](const std::string&, const Info& info) { TrackRevenue(ToMax(info)); }));
}

void Applovin::TrackRevenue(const MaxAdInfo& adInfo) {
    AnalyticsLogMgr::AnalyticsTrackRevenueMax(adInfo);
    AnalyticsLogMgr::AttributionTrackRevenueMax(adInfo);
}

// Variant for callers without a MaxAdInfo, such as native ads. The analytics call receives the
// format but not the placement, the attribution call the placement but not the format.
void Applovin::TrackRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                            const std::string& adFormat, const std::string& placement) {
    AnalyticsLogMgr::AnalyticsTrackRevenueMax(revenue, networkName, adUnitId, adFormat);
    AnalyticsLogMgr::AttributionTrackRevenueMax(revenue, networkName, adUnitId, placement);
}

// Records the ad as the reason for the player leaving the game, since a click usually opens
// another app.
void Applovin::OnClicked() { AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds; }

// Converts 50 dp to pixels at 160 dpi per dp unit: a 320 dpi screen gives 320 * 50 / 160 = 100
// pixels.
float Applovin::GetBannerHeight() { return Engine::Screen::dpi() * 50.0f / 160.0f; }

} // namespace LibAds
