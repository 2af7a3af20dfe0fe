#include <gtest/gtest.h>

#include "Engine/Services/InAppReviewService.h"
#include "Engine/UI/Text.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"
#include "MainGame/Scripts/Manager/InAppReviewMgr.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Calls = std::vector<std::string>;

class GameAdsMgrTest : public ShellFixture {};

TEST_F(GameAdsMgrTest, FallbackChains) {
    struct Case {
        const char* name;
        // A placement missing from the map counts as not ready, so an empty map makes each attempt
        // fall through to the banner.
        std::map<std::string, bool> ready;
        std::function<void()> call;
        Calls expect;
    };
    // A show is logged even when it fails, so the lists reveal the attempts in order. With nothing
    // ready, the collap is tried, then the mrec, then the banner. When the mrec does show, the
    // banner is hidden and the mrec aligned. Closing the pause collap tries the mrec first, while
    // closing another one goes straight to the banner even with the mrec ready.
    const Case cases[] = {
        {"mrec or banner, no mrec", {}, [] { GameAdsMgr::ShowMrecOrBanner(); }, {"show:mrecAll", "show:bannerAll"}},
        {"mrec or banner, mrec", {{"mrecAll", true}}, [] { GameAdsMgr::ShowMrecOrBanner(); },
         {"show:mrecAll", "hide:bannerAll", "align:mrecAll:7"}},
        {"collap first", {{"collapPauseGame", true}}, [] { GameAdsMgr::ShowCollapOrMrecOrBanner("collapPauseGame"); },
         {"show:collapPauseGame"}},
        {"collap, then mrec", {{"mrecAll", true}}, [] { GameAdsMgr::ShowCollapOrMrecOrBanner("collapPauseGame"); },
         {"show:collapPauseGame", "show:mrecAll", "hide:bannerAll", "align:mrecAll:7"}},
        {"collap, mrec, banner", {}, [] { GameAdsMgr::ShowCollapOrMrecOrBanner("collapPauseGame"); },
         {"show:collapPauseGame", "show:mrecAll", "show:bannerAll"}},
        {"hide collap and mrec", {}, [] { GameAdsMgr::HideCollapAndMrec("collapPauseGame"); },
         {"hide:collapPauseGame", "hide:mrecAll", "show:bannerAll"}},
        {"pause collap closed, mrec ready", {{"mrecAll", true}}, [] { GameAdsMgr::OnCollapHiddenByUser("collapPauseGame"); },
         {"show:mrecAll", "hide:bannerAll", "align:mrecAll:7"}},
        {"pause collap closed, no mrec", {}, [] { GameAdsMgr::OnCollapHiddenByUser("collapPauseGame"); },
         {"show:mrecAll", "show:bannerAll"}},
        {"other collap closed", {{"mrecAll", true}}, [] { GameAdsMgr::OnCollapHiddenByUser("collapEnterGameplay"); },
         {"show:bannerAll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Readiness is replaced and the log emptied, so nothing carries over from the case before.
        ads.ready = c.ready;
        ads.calls.clear();
        c.call();
        // Comparing whole lists also catches extra calls and a wrong order.
        EXPECT_EQ(ads.calls, c.expect);
    }
}

TEST_F(GameAdsMgrTest, RewardRunsOnlyWhenEarnedInterClosesAlways) {
    int rewarded = 0, closed = 0;
    // No reward video is ready yet, so the callback must not run.
    GameAdsMgr::ShowReward([&] { ++rewarded; });
    EXPECT_EQ(rewarded, 0);
    ads.ready["rewardVideoAll"] = true;
    EXPECT_TRUE(GameAdsMgr::IsRewardReady());
    GameAdsMgr::ShowReward([&] { ++rewarded; });
    EXPECT_EQ(rewarded, 1);
    // No interstitial is ready, yet the close callback still runs: code that continues from it is
    // not left hanging.
    GameAdsMgr::ShowInter([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(GameAdsMgr::IsInterReady());
}

TEST_F(GameAdsMgrTest, LibraryNoticesReachTheShell) {
    StartShell();
    // Calling an empty std::function throws, so the test stops here if StartShell() did not set
    // the callback.
    ASSERT_TRUE(LibAds::AdsLib::onShowToast);
    LibAds::AdsLib::onShowToast("Video Not Available!");
    bool toast = false;
    for (Engine::Transform* t : popups().trCanvasPopupGeneral->children()) {
        auto* p = t->gameObject()->GetComponent<PopupText>();
        // The null check comes first, as other kinds of popup share this canvas. A hidden popup
        // with the same text doesn't count.
        toast |= p && t->gameObject()->activeSelf() && p->txt_content->text() == "Video Not Available!";
    }
    EXPECT_TRUE(toast);
    // Starting the shell may have logged ad calls of its own, so the log is emptied before the
    // notice is sent.
    ads.calls.clear();
    LibAds::AdsMgr::onCollapShown("collapEnterGameplay");
    EXPECT_EQ(ads.calls, Calls{"hide:bannerAll"});
    ads.calls.clear();
    LibAds::AdsMgr::onCollapHidden("collapEnterGameplay");
    EXPECT_EQ(ads.calls, Calls{"show:bannerAll"});
}

TEST_F(GameAdsMgrTest, ReviewInformationServesOneLaunch) {
    GameMgr* mgr = StartShell();
    // The counts below are absolute, so they rely on the shared service starting this test at
    // zero.
    auto& service = Engine::InAppReviewService::Instance();
    EXPECT_EQ(service.requestCount, 1);  // asked for at start
    EXPECT_TRUE(mgr->inAppReviewMgr->hasReviewInfo());
    mgr->inAppReviewMgr->RateAndReview();
    // One frame is enough, because the information was already fetched at start. The launch uses
    // it up.
    Step();
    EXPECT_EQ(service.launchCount, 1);
    EXPECT_FALSE(mgr->inAppReviewMgr->hasReviewInfo());
    // A second launch asks for new information first.
    mgr->inAppReviewMgr->RateAndReview();
    // This launch has to wait for a new request to finish, so it gets more than one frame.
    Run(0.1, 0.05);
    EXPECT_EQ(service.requestCount, 2);
    EXPECT_EQ(service.launchCount, 2);
    // A failed request launches nothing.
    service.failRequests = true;
    // The information from the second request is spent, so a third request goes out. It fails, and
    // the launch count stays at 2.
    mgr->inAppReviewMgr->RateAndReview();
    Run(0.1, 0.05);
    EXPECT_EQ(service.requestCount, 3);
    EXPECT_EQ(service.launchCount, 2);
}

} // namespace
