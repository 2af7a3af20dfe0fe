#include "LibAdsTracking/Scripts/Ads/NativeCacheStream.h"

#include "Engine/Core/Random.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"

namespace LibAds {

int32_t NativeCacheStream::ViewCloseCountdown(const ConfigAdsDetail& usage) {
    switch (usage.nativeScriptType) {
        case NativeScriptType::ForceShowClose: return usage.GetNativeParam(0, 0);
        case NativeScriptType::DelayForceShowClose: return AddSeconds(usage.GetNativeParam(0, 0), usage.GetNativeParam(1, 0));
        default: return 0;
    }
}

void NativeCacheStream::RandomizeCollapCtaColor() {
    const auto& colors = AdsMgr::collapCtaColors;
    if (colors.empty()) return;
    const int at = Engine::Random::Range(0, static_cast<int>(colors.size()));
    AdmobNative::CollapCtaColor = std::string(colors[static_cast<size_t>(at)]);
}

} // namespace LibAds
