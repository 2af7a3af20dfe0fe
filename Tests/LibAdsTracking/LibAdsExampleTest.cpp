/*
 * Runs the sample component against scripted ad streams and follows one player's path: splash
 * finished, banner shown, pause popup opened and collapsed, reward and rate buttons pressed. The
 * library and its config must exist before the sample is created, since the sample reads the state
 * they have reached.
 */
#include "Tests/LibAdsTracking/AdsLibFixture.h"

#include "LibAdsTracking/Scripts/Sample/LibAdsExample.h"

using namespace LibAds;

namespace {

class LibAdsExampleTest : public AdsLibFixture {};

TEST_F(LibAdsExampleTest, TheSampleFollowsTheSplashAndSwapsTheBannerForCollapsibles) {
    lib = CreateLib([](AdsLib& l) { l.enterGamePlacement.clear(); });
    UseConfig(R"({
      "bannerAll": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Banner", "adUnitIds": ["b"] } ] },
      "rewardVideoAll": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Reward", "adUnitIds": ["r"] } ] },
      "collapPauseGame": { "enabled": true, "main": [ { "adsNetwork": "Admob", "format": "Native",
          "nativeLayoutType": "Collapsible", "adUnitIds": ["c"] } ] }
    })");
    Frame();
    ASSERT_TRUE(lib->IsEnterGameAdDone());
    ScriptedStream* banner = Stream(*applovin, 0);
    ScriptedStream* collap = Stream(*admob, 0);
    // The reward stream is left unready on purpose; the reward click further down relies on that.
    banner->ready = collap->ready = true;

    // Both events were raised before the sample started: it runs their steps at once.
    auto* sample = Engine::GameObject::Create("Sample")->AddComponent<LibAdsExample>();
    Frame();
    EXPECT_TRUE(log.Contains("splash xong -> chuyen sang man home"));
    EXPECT_EQ(banner->shows.size(), 1u);

    sample->OnOpenPausePopup();
    EXPECT_TRUE(collap->shows.back()->showOverlay);
    EXPECT_FALSE(lib->IsAdsShowing("bannerAll"));
    collap->CloseLast();
    EXPECT_TRUE(log.Contains("[collap] collapPauseGame bi thu gon"));
    // The collapsible took the banner's place, and closing it brings the banner back: the second
    // show.
    EXPECT_EQ(banner->shows.size(), 2u);

    sample->OnClickReward();
    // With no reward ad ready, the click ends in a message to the player.
    EXPECT_TRUE(log.Contains("[toast] Video Not Available!"));
    sample->OnClickRate();
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::RateGame);
    EXPECT_EQ(sample->lastOpenedUrl(), "market://details?id=com.example.app");
}

} // namespace
