/*
 * Sorts a configuration entry into full-screen ads and on-screen views from its format and, for
 * natives, its layout type. IsFullscreen and IsView are built on the narrower native tests and
 * cannot both be true. A native whose layout matches none of the tests is neither.
 */
#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace LibAds {

bool ConfigAdsDetail::IsFullscreen() const {
    return format == AdsFormat::AppOpen || format == AdsFormat::Inter || format == AdsFormat::Reward ||
           IsFullscreenNative();
}

bool ConfigAdsDetail::IsFullscreenNative() const {
    // The layout type counts only for natives; a banner that carries a full-screen layout is still
    // no full-screen ad.
    return format == AdsFormat::Native && (nativeLayoutType == NativeLayoutType::FullscreenSingleAds ||
                                           nativeLayoutType == NativeLayoutType::FullscreenSplitAds);
}

bool ConfigAdsDetail::IsSplitNative() const {
    return format == AdsFormat::Native && nativeLayoutType == NativeLayoutType::FullscreenSplitAds;
}

bool ConfigAdsDetail::IsCollapNative() const {
    return format == AdsFormat::Native && nativeLayoutType == NativeLayoutType::Collapsible;
}

bool ConfigAdsDetail::IsFixedNative() const {
    return format == AdsFormat::Native && nativeLayoutType == NativeLayoutType::FixedInScreen;
}

bool ConfigAdsDetail::IsViewNative() const { return IsCollapNative() || IsFixedNative(); }

bool ConfigAdsDetail::IsView() const {
    return format == AdsFormat::Banner || format == AdsFormat::Mrec || IsViewNative();
}

int32_t ConfigAdsDetail::GetNativeParam(int index, int32_t fallback) const {
    // The sign is checked before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || !nativeParams || static_cast<size_t>(index) >= nativeParams->size()) return fallback;
    const int32_t v = (*nativeParams)[static_cast<size_t>(index)];
    // With stored values {5, -3}, index 0 gives 5, index 1 gives 0 and index 2 gives the fallback,
    // which is returned as passed, even if negative.
    return v < 0 ? 0 : v;
}

std::string ConfigAdsDetail::ToString() const {
    std::string s;
    s.append(EnumName(adsNetwork)).append("/").append(EnumName(format));
    if (format == AdsFormat::Native) {
        s.append("/").append(EnumName(nativeLayoutType)).append("/").append(EnumName(nativeScriptType));
    }
    return s;
}

} // namespace LibAds
