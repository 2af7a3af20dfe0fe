#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Core/AdsEnums.h"

namespace LibAds {

// One configuration entry of a placement. Entries are handled by identity (the engine keys its
// maps by the record), so they live behind shared pointers and are never copied into maps.
class ConfigAdsDetail {
public:
    AdsNetwork adsNetwork = AdsNetwork::Admob;
    AdsFormat format = AdsFormat::Banner;
    NativeLayoutType nativeLayoutType = NativeLayoutType::None;
    NativeScriptType nativeScriptType = NativeScriptType::None;
    std::optional<std::vector<int32_t>> nativeParams;
    std::optional<std::string> nativeLayoutName;
    bool collapShowOverlay = false;
    NativeTheme nativeTheme = NativeTheme::Light;
    NativeSplitLayout nativeSplitLayout = NativeSplitLayout::A;
    // A null id in the document is kept as the empty text; the engine drops both when it cleans ids.
    std::optional<std::vector<std::string>> adUnitIds;
    int32_t timeRefreshNative = 0;
    float showPercentage = 0.0f;

    bool IsFullscreen() const;
    bool IsFullscreenNative() const;
    bool IsSplitNative() const;
    bool IsCollapNative() const;
    bool IsFixedNative() const;
    bool IsViewNative() const;
    bool IsView() const;

    // Close-script parameter by position; negative stored values count as 0.
    int32_t GetNativeParam(int index, int32_t fallback) const;

    // "Admob/Inter", or for natives "Applovin/Native/FullscreenSingleAds/TwoStep".
    std::string ToString() const;
};

} // namespace LibAds
