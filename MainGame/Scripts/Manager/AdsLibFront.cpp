/*
 * Forwards the game's ad requests to the one LibAds::AdsLib instance, and sets that instance up
 * first. StartLibrary registers the network adapters, then adds the library component to a host
 * object of its own. The later calls fetch the instance anew through Lib(), which throws while
 * there is none, so StartLibrary has to come before them.
 */
#include "MainGame/Scripts/Manager/AdsLibFront.h"

#include <stdexcept>

#include "Engine/Scene/GameObject.h"
#include "Engine/Services/SimulatedNativeAds.h"
#include "LibAdsTracking/Scripts/Ads/Admob.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/Applovin.h"
#include "LibAdsTracking/Scripts/Ads/MaxNative.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Config/ServerConfig.h"

namespace {
// Turns a null instance into std::runtime_error instead of a null dereference. The reference is
// for use within the one call and is not kept.
LibAds::AdsLib& Lib() {
    if (!LibAds::AdsLib::instance) throw std::runtime_error("the ads library has not started");
    return *LibAds::AdsLib::instance;
}
} // namespace

void AdsLibFront::StartLibrary() {
    // The networks' adapters must be known before the library builds its loaders.
    LibAds::Admob::Register();
    // On the desktop the phone's native-ad modules are the simulated ones.
    Engine::SimulatedNativeAds::Admob().Install();
    Engine::SimulatedNativeAds::Max().Install();
    LibAds::AdmobNative::Register();
    LibAds::Applovin::Register();
    LibAds::MaxNative::Register();
    Engine::GameObject* host = Engine::GameObject::Create("AdsLibrary");
    // Switched off before the component is added, so that its creation step waits until the option
    // fields below are filled in.
    host->SetActive(false);
    auto* lib = host->AddComponent<LibAds::AdsLib>();
    lib->isOffAds = false;
    lib->requestAttOnIOS = false;
    lib->urlCheckIpLocation = ServerConfig::URL_CHECK_LOCATION();
    lib->enterGamePlacement = std::string(AdsPlacement::FullscreenEnterGame);
    lib->returnGamePlacement = std::string(AdsPlacement::FullscreenReturnGame);
    // The library's creation step runs now, with these options.
    host->SetActive(true);
}

bool AdsLibFront::ShowAds(const std::string& placement, std::function<void()> onClosed,
                          std::function<void()> onRewarded, bool showOverlay) {
    return Lib().ShowAds(placement, std::move(onClosed), std::move(onRewarded), showOverlay);
}

void AdsLibFront::HideAds(const std::string& placement) { Lib().HideAds(placement); }

bool AdsLibFront::IsAdsReady(const std::string& placement) { return Lib().IsAdsReady(placement); }

float AdsLibFront::GetBannerHeight() { return Lib().GetBannerHeight(); }

void AdsLibFront::SetMrecPosition(const std::string& placement, LibAds::AdViewAlign align) {
    // The ads manager can be null although the library exists; the request is then dropped without
    // a message.
    if (Lib().adsMgr) Lib().adsMgr->SetMrecPosition(placement, align);
}

void AdsLibFront::ShowConsentForm() {
    if (Lib().gdprMgr) Lib().gdprMgr->ShowConsendForm();
}

void AdsLibFront::RequestATTIOS() { Lib().RequestATTIOS(); }

bool AdsLibFront::IsSplashFinished() { return Lib().IsSplashFinished(); }

// The event is static, so listeners can subscribe before StartLibrary: this call does not go
// through Lib() and cannot throw for a missing instance.
Engine::Event<>& AdsLibFront::OnSplashFinished() { return LibAds::AdsLib::OnSplashFinished; }
