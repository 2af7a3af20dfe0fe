/*
 * Connects the shared native cache stream to the Admob native bridge. The base class decides which
 * cache keys to load, keep or drop, and the overrides here pass each of those requests on to the
 * bridge under the same key. Show picks full-screen slots or a view slot by layout and hands the
 * base a callback that presents whichever keys it supplies. The collapsible flag is settled once
 * in the constructor and shapes each later load.
 */
#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"

#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"

namespace LibAds {

// Both vectors are moved into the base, so the loop below reads the base's Usages; the parameters
// no longer hold the entries.
AdmobNativeStream::AdmobNativeStream(int index, std::vector<std::string> adUnitIds,
                                     std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : NativeCacheStream(index, AdsNetwork::Admob, std::move(adUnitIds), std::move(usages)) {
    bool fullscreen = false;
    for (const auto& u : Usages) {
        if (!u) continue;
        forCollap_ = forCollap_ || u->IsCollapNative();
        fullscreen = fullscreen || u->IsFullscreenNative();
    }
    // One stream loads with a single set of creative options, so a mix of collapsible and
    // full-screen entries has to settle on one: collapsible wins and the log says so.
    if (forCollap_ && fullscreen) {
        Engine::Debug::LogWarning(fmt::format(
            "[{}] vua dung cho collapsible native vua dung cho native full man -> xin creative theo collapsible native",
            Name()));
    }
}

// The loaded handler captures a raw this, so it must be removed before the object goes away.
AdmobNativeStream::~AdmobNativeStream() { Unsubscribe(); }

bool AdmobNativeStream::BackendSupported() { return AdmobNative::IsSupported(); }

// Dropping the previous handler first keeps a repeated call from leaving two handlers, of which
// only the last could be removed.
void AdmobNativeStream::SubscribeLoaded() {
    Unsubscribe();
    loaded_ = AdmobNative::OnAdLoadedEvent().Add([this](const std::string& key) { HandleLoaded(key); });
    subscribed_ = true;
}

// The flag ensures Remove gets only a key that Add returned, and makes a second call do nothing.
void AdmobNativeStream::Unsubscribe() {
    if (subscribed_) AdmobNative::OnAdLoadedEvent().Remove(loaded_);
    subscribed_ = false;
}

// The options depend on the stream, not on the entry that will finally show the ad, because a
// cached key may serve any entry sharing this stream.
void AdmobNativeStream::LoadKey(const std::string& key, const std::string& adUnitId) {
    if (forCollap_) {
        AdmobNative::LoadNative(key, adUnitId, true, AdmobNative::MediaAspectLandscape, AdmobNative::AdChoicesTopLeft);
    } else {
        AdmobNative::LoadNative(key, adUnitId, true, -1, AdmobNative::AdChoicesTopRight);
    }
}

bool AdmobNativeStream::IsKeyLoaded(const std::string& key) { return AdmobNative::IsNativeLoaded(key); }
std::string AdmobNativeStream::ContentKey(const std::string& key) { return AdmobNative::GetNativeContentKey(key); }
void AdmobNativeStream::Discard(const std::string& key) { AdmobNative::DiscardNative(key); }
void AdmobNativeStream::SetOnScreen(const std::string& key, bool onScreen) { AdmobNative::SetOnScreen(key, onScreen); }
bool AdmobNativeStream::IsOnScreen(const std::string& key) { return AdmobNative::IsOnScreen(key); }
void AdmobNativeStream::SetLoadPaused(const std::string& key, bool paused) { AdmobNative::SetLoadPaused(key, paused); }
bool AdmobNativeStream::IsShowingFullScreen() { return NativeBridge::AnyShowingFullScreen(); }

// The overlay is removed without a key, so this is done only for a collapsible view; hiding a
// fixed native leaves the overlay alone.
void AdmobNativeStream::HideViewKey(const std::string& key, bool collap) {
    if (collap) AdmobNative::RemoveCollapOverlay();
    AdmobNative::HideNative(key);
}

// The view has already been dismissed here, so only the collapsible overlay is left to remove.
void AdmobNativeStream::OnViewDismissed(const std::string&, bool collap) {
    if (collap) AdmobNative::RemoveCollapOverlay();
}

// Returns false without touching the request when an argument is null or the entry is not native.
// Otherwise the result is that of the base's slot method.
bool AdmobNativeStream::Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) {
    if (!usage || usage->format != AdsFormat::Native || !request) return false;
    const std::string placement = request->placement;
    switch (usage->nativeLayoutType) {
        case NativeLayoutType::FullscreenSingleAds:
        case NativeLayoutType::FullscreenSplitAds: {
            // A two-step script needs several ads too, so it counts as split even with the
            // single-ad layout. With a cache count of 2, need is 2 where split screen is supported
            // and 1 elsewhere.
            const bool split = usage->nativeLayoutType == NativeLayoutType::FullscreenSplitAds ||
                               usage->nativeScriptType == NativeScriptType::TwoStep;
            const int need = split && AdmobNative::IsSplitScreenSupported()
                                 ? NativeCacheTable::GetCacheCount(usage->nativeLayoutType, usage->nativeScriptType)
                                 : 1;
            const ConfigAdsDetail& u = *usage;
            // The callback holds the entry by reference, so the entry must live until the callback
            // has run; the placement name is copied.
            return ShowFullscreenSlots(need, u, request, [&u, placement](const std::vector<std::string>& keys, Close close) {
                const FakeInterConfig config = BuildFakeInterConfig(u);
                // With a single key even a split entry is shown as one ad. keys[0] is read
                // unchecked, so at least one key must be supplied.
                if (keys.size() < 2) {
                    AdmobNative::ShowNativeFakeInter(keys[0], placement, std::move(close), config, false);
                } else {
                    AdmobNative::ShowNativeSplitScreen(keys, placement, std::move(close), config, BuildTwoStepConfig(u));
                }
            });
        }
        case NativeLayoutType::Collapsible:
        case NativeLayoutType::FixedInScreen: {
            const std::optional<std::string> layout = GameLayoutName(*usage);
            const ConfigAdsDetail& u = *usage;
            // Either the configuration or the caller can ask for the overlay; neither can veto the
            // other.
            const bool overlay = usage->collapShowOverlay || request->showOverlay;
            return ShowViewSlot(u, request, [&u, placement, layout, overlay](const std::string& key, Close dismissal) {
                // A fixed native takes no close plan or overlay, so it leaves before the
                // collapsible setup.
                if (u.IsFixedNative()) {
                    AdmobNative::ShowNativeFixed(key, placement, layout.value_or(""), std::move(dismissal));
                    return;
                }
                RandomizeCollapCtaColor();
                const CloseButtonPlan plan = AdmobNative::BuildCollapClosePlan(ViewCloseCountdown(u));
                AdmobNative::ShowNativeCollapBanner(key, placement, std::move(dismissal), plan, overlay, layout);
            });
        }
        default: return false;
    }
}

// Random splits evenly: a draw of 0.3 gives dark, 0.5 gives light. Values other than Dark and
// Random give light without a draw.
bool AdmobNativeStream::ResolveDarkTheme(NativeTheme theme) {
    switch (theme) {
        case NativeTheme::Dark: return true;
        case NativeTheme::Random: return Engine::Random::Value() < 0.5f;
        default: return false;
    }
}

bool AdmobNativeStream::ResolveSplitLayoutB(NativeSplitLayout layout) {
    switch (layout) {
        case NativeSplitLayout::B: return true;
        case NativeSplitLayout::Random: return Engine::Random::Value() < 0.5f;
        default: return false;
    }
}

// Random themes and arrangements are drawn on each call, so two calls for the same entry may
// differ; build the settings once per show.
FakeInterConfig AdmobNativeStream::BuildFakeInterConfig(const ConfigAdsDetail& usage) {
    FakeInterConfig cfg;
    cfg.darkTheme = ResolveDarkTheme(usage.nativeTheme);
    // The short circuit means an entry that is not split consumes no random number for its
    // arrangement.
    cfg.splitLayoutB = usage.IsSplitNative() && ResolveSplitLayoutB(usage.nativeSplitLayout);
    cfg.countdownSeconds = usage.GetNativeParam(0, 5);
    // Both delay scripts swap the real close button for the forced one. DelayHiddenClose also
    // hides the button while waiting; other scripts show the real button with a delay of 0.
    const bool delayed = usage.nativeScriptType == NativeScriptType::DelayForceShowClose ||
                         usage.nativeScriptType == NativeScriptType::DelayHiddenClose;
    cfg.showRealClose = !delayed;
    cfg.turnonForceShowClose = delayed;
    cfg.forceShowCloseDelay = delayed ? usage.GetNativeParam(1, 5) : 0;
    cfg.hideCloseDuringDelay = usage.nativeScriptType == NativeScriptType::DelayHiddenClose;
    return cfg;
}

// Also built for split entries without the two-step script, with the first field false. Parameters
// 0 and 1 are the same ones BuildFakeInterConfig reads as countdown and close delay, so their
// meaning depends on the script.
TwoStepConfig AdmobNativeStream::BuildTwoStepConfig(const ConfigAdsDetail& usage) {
    return TwoStepConfig{usage.nativeScriptType == NativeScriptType::TwoStep, usage.GetNativeParam(0, 6),
                         usage.GetNativeParam(1, 3)};
}

} // namespace LibAds
