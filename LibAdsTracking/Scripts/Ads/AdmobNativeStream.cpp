#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"

#include "Engine/Core/Random.h"

namespace LibAds {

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

FakeInterConfig AdmobNativeStream::BuildFakeInterConfig(const ConfigAdsDetail& usage) {
    FakeInterConfig cfg;
    cfg.darkTheme = ResolveDarkTheme(usage.nativeTheme);
    cfg.splitLayoutB = usage.IsSplitNative() && ResolveSplitLayoutB(usage.nativeSplitLayout);
    cfg.countdownSeconds = usage.GetNativeParam(0, 5);
    const bool delayed = usage.nativeScriptType == NativeScriptType::DelayForceShowClose ||
                         usage.nativeScriptType == NativeScriptType::DelayHiddenClose;
    cfg.showRealClose = !delayed;
    cfg.turnonForceShowClose = delayed;
    cfg.forceShowCloseDelay = delayed ? usage.GetNativeParam(1, 5) : 0;
    cfg.hideCloseDuringDelay = usage.nativeScriptType == NativeScriptType::DelayHiddenClose;
    return cfg;
}

TwoStepConfig AdmobNativeStream::BuildTwoStepConfig(const ConfigAdsDetail& usage) {
    return TwoStepConfig{usage.nativeScriptType == NativeScriptType::TwoStep, usage.GetNativeParam(0, 6),
                         usage.GetNativeParam(1, 3)};
}

} // namespace LibAds
