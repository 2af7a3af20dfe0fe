/*
 * Turns the game's ad requests into placement calls on the current AdsFront and uses the result of
 * ShowAds to choose the fallback. Init installs the library's callbacks: a collapsible ad that
 * appears hides the banner, and one that closes brings back an MREC or the banner. The only state
 * here is the front set for tests.
 */
#include "MainGame/Scripts/Manager/GameAdsMgr.h"

#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/AdsLibFront.h"
#include "MainGame/Scripts/Manager/CanvasType.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"

using LibAds::AdViewAlign;

namespace {
AdsFront* testFront = nullptr;

std::string Name(std::string_view placement) { return std::string(placement); }
} // namespace

AdsFront& GameAdsMgr::Front() {
    // Built on the first call, even when a test front is set, and kept until the program ends;
    // building it does not start the library.
    static AdsLibFront real;
    return testFront ? *testFront : real;
}

// The pointer is not owned: the front must stay alive until another one or null is set.
void GameAdsMgr::SetFrontForTesting(AdsFront* front) { testFront = front; }

void GameAdsMgr::Init() {
    LibAds::AdsLib::onShowToast = [](const std::string& message) {
        GameMgr* mgr = GameMgr::instance;
        // A toast can arrive while there is no GameMgr or popup manager; the message is then
        // dropped.
        if (mgr && mgr->popupMgr) mgr->popupMgr->ShowPopupText(message, CanvasType::CanvasPopupGeneral);
    };
    LibAds::AdsMgr::onCollapShown = [](const std::string&) { HideBanner(); };
    LibAds::AdsMgr::onCollapHidden = [](const std::string& placement) { OnCollapHiddenByUser(placement); };
}

bool GameAdsMgr::IsInterReady() { return Front().IsAdsReady(Name(AdsPlacement::FullscreenInGame)); }

void GameAdsMgr::ShowInter(Action onClosed) {
    Front().ShowAds(Name(AdsPlacement::FullscreenInGame), std::move(onClosed), {}, false);
}

bool GameAdsMgr::IsRewardReady() { return Front().IsAdsReady(Name(AdsPlacement::RewardVideoAll)); }

// The closed callback stays empty, so the caller hears of the reward but not of the ad being
// closed.
void GameAdsMgr::ShowReward(Action onRewarded) {
    Front().ShowAds(Name(AdsPlacement::RewardVideoAll), {}, std::move(onRewarded), false);
}

void GameAdsMgr::ShowBanner() { Front().ShowAds(Name(AdsPlacement::BannerAll), {}, {}, false); }

void GameAdsMgr::HideBanner() { Front().HideAds(Name(AdsPlacement::BannerAll)); }

bool GameAdsMgr::IsMrecReady() { return Front().IsAdsReady(Name(AdsPlacement::MrecAll)); }

bool GameAdsMgr::ShowMrec(AdViewAlign align) {
    const bool shown = Front().ShowAds(Name(AdsPlacement::MrecAll), {}, {}, false);
    if (shown) {
        // The banner goes only once the MREC is known to show; on failure it stays as it was and
        // the caller picks the fallback.
        HideBanner();
        Front().SetMrecPosition(Name(AdsPlacement::MrecAll), align);
    }
    return shown;
}

void GameAdsMgr::HideMrec() { Front().HideAds(Name(AdsPlacement::MrecAll)); }

void GameAdsMgr::ShowMrecOrBanner() {
    if (!ShowMrec(AdViewAlign::BottomCenter)) ShowBanner();
}

void GameAdsMgr::ShowCollapOrMrecOrBanner(const std::string& collapPlacement) {
    // The banner is not hidden here on success: the onCollapShown hook from Init does that.
    if (Front().ShowAds(collapPlacement, {}, {}, false)) return;
    if (ShowMrec(AdViewAlign::BottomCenter)) return;
    ShowBanner();
}

void GameAdsMgr::HideCollapAndMrec(const std::string& collapPlacement) {
    Front().HideAds(collapPlacement);
    HideMrec();
    // The banner may have been hidden by ShowMrec or by the collapsible hook, so it is asked for
    // again last.
    ShowBanner();
}

void GameAdsMgr::OnCollapHiddenByUser(const std::string& placement) {
    // Only this placement tries an MREC first; the others go straight back to the banner.
    if (placement == AdsPlacement::CollapPauseGame) {
        if (!ShowMrec(AdViewAlign::BottomCenter)) ShowBanner();
    } else {
        ShowBanner();
    }
}
