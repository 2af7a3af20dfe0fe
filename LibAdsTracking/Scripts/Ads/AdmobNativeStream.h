#pragma once
#include "LibAdsTracking/Scripts/Ads/NativeShowPlans.h"
#include "LibAdsTracking/Scripts/Core/AdsEnums.h"
#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace LibAds {

// The Admob network's native cache stream. Its static builders of full-screen settings are
// shared by both networks' streams.
class AdmobNativeStream {
public:
    // The theme is drawn before the split arrangement.
    static FakeInterConfig BuildFakeInterConfig(const ConfigAdsDetail& usage);
    static TwoStepConfig BuildTwoStepConfig(const ConfigAdsDetail& usage);
    static bool ResolveDarkTheme(NativeTheme theme);
    static bool ResolveSplitLayoutB(NativeSplitLayout layout);
};

} // namespace LibAds
