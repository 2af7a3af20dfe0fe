/*
 * Connects the shared native cache stream to the MaxNative bridge. Loading, state queries and
 * discards pass straight through by slot key, while the bridge's loaded and expired events come
 * back through two handlers that live from SubscribeLoaded to Unsubscribe. Show picks the slot
 * helper from the usage's layout and hands it a lambda, which makes the matching bridge call once
 * the helper supplies the slot keys and a close callback.
 */
#include "LibAdsTracking/Scripts/Ads/MaxNativeStream.h"

#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"
#include "LibAdsTracking/Scripts/Ads/MaxNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"

namespace LibAds {

MaxNativeStream::MaxNativeStream(int index, std::vector<std::string> adUnitIds,
                                 std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : NativeCacheStream(index, AdsNetwork::Applovin, std::move(adUnitIds), std::move(usages)) {}

// The handlers capture this, so they must be removed before the object goes away; otherwise a
// later bridge event would call into a destroyed stream.
MaxNativeStream::~MaxNativeStream() { Unsubscribe(); }

bool MaxNativeStream::BackendSupported() { return MaxNative::IsSupported(); }

void MaxNativeStream::SubscribeLoaded() {
    // A repeated subscribe first drops the earlier pair. Without this, the stored handler keys
    // would be overwritten and the old handlers could no longer be removed.
    Unsubscribe();
    loaded_ = MaxNative::OnAdLoadedEvent().Add([this](const std::string& key) { HandleLoaded(key); });
    expired_ = MaxNative::OnAdExpiredEvent().Add([this](const std::string& key) { HandleLost(key); });
    subscribed_ = true;
}

void MaxNativeStream::Unsubscribe() {
    if (!subscribed_) return;
    MaxNative::OnAdLoadedEvent().Remove(loaded_);
    MaxNative::OnAdExpiredEvent().Remove(expired_);
    subscribed_ = false;
}

void MaxNativeStream::LoadKey(const std::string& key, const std::string& adUnitId) { MaxNative::LoadNative(key, adUnitId); }
bool MaxNativeStream::IsKeyLoaded(const std::string& key) { return MaxNative::IsNativeLoaded(key); }
std::string MaxNativeStream::ContentKey(const std::string& key) { return MaxNative::GetNativeContentKey(key); }
void MaxNativeStream::Discard(const std::string& key) { MaxNative::DiscardNative(key); }
void MaxNativeStream::SetOnScreen(const std::string& key, bool onScreen) { MaxNative::SetOnScreen(key, onScreen); }
bool MaxNativeStream::IsOnScreen(const std::string& key) { return MaxNative::IsOnScreen(key); }
void MaxNativeStream::SetLoadPaused(const std::string& key, bool paused) { MaxNative::SetLoadPaused(key, paused); }
// Asks the shared NativeBridge, not MaxNative's own flag, which covers this bridge alone.
bool MaxNativeStream::IsShowingFullScreen() { return NativeBridge::AnyShowingFullScreen(); }
void MaxNativeStream::HideViewKey(const std::string& key, bool) { MaxNative::HideNative(key); }

bool MaxNativeStream::Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) {
    if (!usage || usage->format != AdsFormat::Native || !request) return false;
    const std::string placement = request->placement;
    const ConfigAdsDetail& u = *usage;
    switch (usage->nativeLayoutType) {
        case NativeLayoutType::FullscreenSingleAds:
        case NativeLayoutType::FullscreenSplitAds: {
            if (usage->nativeScriptType == NativeScriptType::None) return false;
            // A TwoStep script takes the split path even on the single layout: FullscreenSingleAds
            // with TwoStep reads its slot count from the cache table, while with another script it
            // needs 1.
            const bool split = usage->nativeLayoutType == NativeLayoutType::FullscreenSplitAds ||
                               usage->nativeScriptType == NativeScriptType::TwoStep;
            const int need = split ? NativeCacheTable::GetCacheCount(usage->nativeLayoutType, usage->nativeScriptType) : 1;
            // u refers to the caller's usage, so that object must outlive the lambda; placement is
            // copied.
            return ShowFullscreenSlots(need, u, request, [&u, placement](const std::vector<std::string>& keys, Close close) {
                const FakeInterConfig config = AdmobNativeStream::BuildFakeInterConfig(u);
                // The keys actually received decide the call, not need: one key shows a single ad,
                // two or more a split screen. The list must not be empty, since keys[0] is read
                // unchecked.
                if (keys.size() < 2) {
                    MaxNative::ShowNativeFakeInter(keys[0], placement, std::move(close), config);
                } else {
                    MaxNative::ShowNativeSplitScreen(keys, placement, std::move(close), config,
                                                     AdmobNativeStream::BuildTwoStepConfig(u));
                }
            });
        }
        case NativeLayoutType::Collapsible:
        case NativeLayoutType::FixedInScreen: {
            const std::string layout = GameLayoutName(u).value_or("");
            // Either the usage or this one request can turn the overlay on.
            const bool overlay = usage->collapShowOverlay || request->showOverlay;
            return ShowViewSlot(u, request, [&u, placement, layout, overlay](const std::string& key, Close dismissal) {
                // Fixed views return here, so the overlay and close-button plan apply just to
                // collapsible ones.
                if (u.IsFixedNative()) {
                    MaxNative::ShowNativeFixed(key, placement, layout, std::move(dismissal));
                    return;
                }
                RandomizeCollapCtaColor();
                const CloseButtonPlan plan = AdmobNative::BuildCollapClosePlan(ViewCloseCountdown(u));
                MaxNative::ShowNativeCollapBanner(key, placement, std::move(dismissal), plan, overlay, layout);
            });
        }
        default: return false;
    }
}

} // namespace LibAds
