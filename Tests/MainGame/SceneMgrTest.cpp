/*
 * Tests how the scene manager moves between home and the four game modes, and which ads it offers
 * on the way. Entry and exit go through the real buttons of the home screen and the pause popup;
 * afterwards the tests read the mode, time scale, lock flag, camera, canvases and running
 * coroutines. Remote values are set with ServeRemote and ad availability through the ads object,
 * whose call list shows what was asked for. Timed breaks are checked by running the clock to just
 * before and just after the moment they are due.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Services/AnalyticsService.h"
#include "Engine/Services/InAppReviewService.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Engine::GameObject;

class SceneMgrTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        mgr = StartShell();
        ASSERT_NE(mgr, nullptr);
    }
    GameObject* Live(PopupName name) {
        const auto* row = popups().uiPrefabs.Find(name);
        return row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
    }
    // Gives null as soon as the screen, the child or its Button is missing, so that Click can
    // report the name instead of crashing.
    Engine::Button* ButtonOf(PopupName screen, const char* name) {
        GameObject* go = Live(screen);
        Engine::Transform* t = go ? TransformUltil::FindTransformRecursive(go->transform(), name) : nullptr;
        return t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
    }
    void Click(PopupName screen, const char* name) {
        Engine::Button* b = ButtonOf(screen, name);
        ASSERT_NE(b, nullptr) << name;
        b->onClick();
    }
    // Enter the sandbox from home, then leave through the pause popup.
    void EnterAndReturn() {
        Click(PopupName::UIHome, "bt_sandbox");
        Step();
        popups().ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGameplay);
        ads.calls.clear();
        Click(PopupName::PopupPause, "bt_home");
    }
    GameMgr* mgr = nullptr;
};

TEST_F(SceneMgrTest, HomeButtonsEnterTheirModes) {
    // One row per mode. The fieldOfView is compared for the perspective cameras only, so the 0 in
    // the orthographic rows is not used.
    struct Case {
        const char* button;
        const char* event;
        GameMode mode;
        PopupName screen;
        bool orthographic;
        float fieldOfView;
    };
    const Case cases[] = {
        {"bt_sandbox", "PlaySandbox", GameMode::Sandbox, PopupName::UIGameplay, true, 0},
        {"bt_planetdestroy", "PlanetDestroy", GameMode::PlanetDestroy, PopupName::UIGameplayPixelPlanet, false, 60},
        {"bt_psychicdust", "LifeBox", GameMode::LifeBox, PopupName::UIGameplayPsychic, true, 0},
        {"bt_citydestroy", "CityDestroy", GameMode::CityDestroy, PopupName::UIGameplayCityDestroy, false, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Moves the clock on from the case before, so a mark left over from that entry cannot
        // equal the current time in the check of markTimeLastShowInter.
        Run(2);
        Engine::Time::SetTimeScale(0);  // a previous exit may have left the game paused
        // Set to the wrong value on purpose: entering a mode has to clear the lock itself,
        // whatever was left behind.
        mgr->generalVariables->isLockGameplay = true;
        const int consent = ads.consentShows;
        Click(PopupName::UIHome, c.button);
        const auto events = Engine::AnalyticsService::RecordedForTesting();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, c.event);
        EXPECT_EQ(ads.consentShows, consent + 1);
        EXPECT_EQ(mgr->generalVariables->currentGameMode, c.mode);
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        EXPECT_FALSE(mgr->generalVariables->isLockGameplay);
        EXPECT_FLOAT_EQ(mgr->generalVariables->markTimeLastShowInter, static_cast<float>(Engine::Time::time()));
        EXPECT_TRUE(IsUp(c.screen));
        EXPECT_FALSE(IsUp(PopupName::UIHome));
        EXPECT_TRUE(popups().trCanvasGameplay->gameObject()->activeSelf());
        EXPECT_FALSE(popups().trCanvasHome->gameObject()->activeSelf());
        EXPECT_TRUE(popups().trCanvasPopupGeneral->gameObject()->activeSelf());
        EXPECT_EQ(mgr->mainCamera->orthographic, c.orthographic);
        if (!c.orthographic) {
            EXPECT_FLOAT_EQ(mgr->mainCamera->fieldOfView, c.fieldOfView);
        }
        // Home and the modes each have their own input coroutine. Just one of the two may run, or
        // a back press would be answered twice.
        EXPECT_TRUE(mgr->sceneMgr->corouAutoShowInter.IsRunning());
        EXPECT_TRUE(mgr->sceneMgr->corouCheckInputGameplay.IsRunning());
        EXPECT_FALSE(mgr->sceneMgr->corouCheckInputHome.IsRunning());

        popups().ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGeneral);
        EXPECT_EQ(Engine::Time::timeScale(), 0);
        Click(PopupName::PopupPause, "bt_home");
        EXPECT_TRUE(IsUp(PopupName::UIHome));
        EXPECT_FALSE(IsUp(c.screen));
        EXPECT_FALSE(IsUp(PopupName::PopupPause));
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        // Two of the modes switch the camera to perspective, and home needs it orthographic again.
        EXPECT_TRUE(mgr->mainCamera->orthographic);
        EXPECT_FALSE(mgr->sandboxObject->activeSelf());
        EXPECT_FALSE(mgr->sceneMgr->corouAutoShowInter.IsRunning());
        EXPECT_TRUE(mgr->sceneMgr->corouCheckInputHome.IsRunning());
    }
    // The city's bounds show only while the city runs; the life box's box likewise.
    EXPECT_FALSE(CitySmash::CitySmashMgr::instance->transform()->Find("Bounds")->gameObject()->activeSelf());
    EXPECT_FALSE(PsychicDustMgr::instance->trContainBound->gameObject()->activeSelf());
}

// The choice goes in steps. A collapsible that can show wins over the rest. Otherwise an MREC that
// is not ready gives the banner, whatever the remote switch says. With a ready MREC the switch
// decides: on opens the MREC popup, off shows nothing, as in the row {false, true, false, "none"}.
TEST_F(SceneMgrTest, EntryAdDecision) {
    struct Case {
        bool collapShows, mrecReady, remoteMrec;
        const char* expect;  // "collap", "banner", "mrecPopup" or "none"
    };
    const Case cases[] = {
        {true, false, false, "collap"},  {true, true, true, "collap"},     {false, false, false, "banner"},
        {false, false, true, "banner"},  {false, true, false, "none"},     {false, true, true, "mrecPopup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.collapShows << c.mrecReady << c.remoteMrec);
        ServeRemote(c.remoteMrec ? R"({"IsShowMrecEnterGame": true})" : R"({"IsShowMrecEnterGame": false})");
        ads.canShow["collapEnterGameplay"] = c.collapShows;
        ads.ready["mrecAll"] = c.mrecReady;
        ads.calls.clear();
        mgr->sceneMgr->ShowMrecEnterGameplay();
        // Made a std::string because comparing two char pointers with == would compare addresses
        // and not the words.
        const std::string e = c.expect;
        // Both sides are booleans, so each row also checks that the ads it does not expect stay
        // away.
        EXPECT_EQ(ads.Called("show:bannerAll"), e == "banner");
        EXPECT_EQ(IsUp(PopupName::PopupAdsMedium), e == "mrecPopup");
        // The MREC popup puts its MREC in the centre.
        EXPECT_EQ(ads.Called("align:mrecAll:3"), e == "mrecPopup");
        // The next row must start with the popup down, or it would still count as up there.
        popups().HidePopUp(PopupName::PopupAdsMedium);
    }
}

TEST_F(SceneMgrTest, FirstReturnOffersTheReviewLaterOnesTheBannerOrMrec) {
    EnterAndReturn();
    // The review is not expected at the click itself, so the clock gets half a second before the
    // launch is counted.
    Run(0.5);
    auto& review = Engine::InAppReviewService::Instance();
    EXPECT_EQ(review.launchCount, 1);
    EXPECT_TRUE(PrefsMgr::IsRateGame());
    EXPECT_EQ(LibAds::AdsLibVariables::causeLeaveGame.load(), LibAds::CauseLeaveGame::RateGame);
    // Only the pause popup's own hiding showed the banner; BackToHome showed no ad.
    EXPECT_EQ(ads.CallsFor("bannerAll"), (std::vector<std::string>{"show:bannerAll"}));
    EXPECT_FALSE(IsUp(PopupName::PopupAdsMedium));

    struct Case {
        bool mrecReady, remoteMrec;
        bool banner, mrecPopup;
    };
    // Works like the entry rule without the collapsible: an MREC that is not ready gives the
    // banner for either switch value, a ready one gives nothing with the switch off and the popup
    // with it on.
    for (const Case& c : {Case{false, false, true, false}, Case{false, true, true, false}, Case{true, false, false, false},
                          Case{true, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.mrecReady << c.remoteMrec);
        ServeRemote(c.remoteMrec ? R"({"IsShowMrecBackHome": true})" : R"({"IsShowMrecBackHome": false})");
        ads.ready["mrecAll"] = c.mrecReady;
        ads.canShow["mrecAll"] = false;  // the pause popup's hiding shows no MREC of its own
        ads.canShow["collapPauseGame"] = false;
        EnterAndReturn();
        // The MREC popup comes at the end of the frame, after the pause popup has gone.
        EXPECT_FALSE(IsUp(PopupName::PopupAdsMedium));
        // Removes the override again before the frame ends, so that the MREC popup opened by the
        // return is not stopped by it.
        ads.canShow.erase("mrecAll");
        Step();
        // Still 1 after these returns: the review is offered the first time only.
        EXPECT_EQ(review.launchCount, 1);
        const auto banner = ads.CallsFor("bannerAll");
        // One banner from the pause popup's hiding; a second one from BackToHome.
        EXPECT_EQ(static_cast<int>(std::count(banner.begin(), banner.end(), "show:bannerAll")), c.banner ? 2 : 1);
        EXPECT_EQ(IsUp(PopupName::PopupAdsMedium), c.mrecPopup);
        popups().HidePopUp(PopupName::PopupAdsMedium);
    }
}

TEST_F(SceneMgrTest, AdBreakEverySeventySecondsOfUnpausedPlay) {
    Click(PopupName::UIHome, "bt_psychicdust");
    // 69.9 s and then 0.2 s more stand on both sides of 70, which leaves room for the length of a
    // frame.
    Run(69.9);
    EXPECT_FALSE(IsUp(PopupName::PopupDelayShowAds));
    Run(0.2);
    ASSERT_TRUE(IsUp(PopupName::PopupDelayShowAds));
    // 1.5 s of game time later the break offers an interstitial and closes.
    ads.calls.clear();
    Run(1.4);
    EXPECT_FALSE(ads.Called("show:fullscreenInGame"));
    Run(0.2);
    EXPECT_TRUE(ads.Called("show:fullscreenInGame"));
    EXPECT_FALSE(IsUp(PopupName::PopupDelayShowAds));
}

TEST_F(SceneMgrTest, AdBreakHoldsWhilePausedAndTakesNewValuesNextCycle) {
    Click(PopupName::UIHome, "bt_planetdestroy");
    // 30 s of play count and the 50 s at time scale 0 do not. The 39.9 s that follow make 69.9, so
    // the break is due in the next 0.2 s. If the new value of 20 reached the running cycle, the
    // break would come much earlier.
    Run(30);
    Engine::Time::SetTimeScale(0);
    Run(50);  // paused: does not count
    Engine::Time::SetTimeScale(1);
    ServeRemote(R"({"DelayShowAdsBreak": 20})");
    Run(39.9);
    EXPECT_FALSE(IsUp(PopupName::PopupDelayShowAds));
    Run(0.2);
    EXPECT_TRUE(IsUp(PopupName::PopupDelayShowAds));
    Run(2);
    EXPECT_FALSE(IsUp(PopupName::PopupDelayShowAds));
    // The next cycle waits the new 20 s.
    Run(17.8);
    EXPECT_FALSE(IsUp(PopupName::PopupDelayShowAds));
    Run(0.2);
    EXPECT_TRUE(IsUp(PopupName::PopupDelayShowAds));
}

TEST_F(SceneMgrTest, AdBreakWaitHasAFloor) {
    // Zero, a negative number and a text that is no number must all end at the minimum. Without it
    // a value of 0 would open one break after another.
    for (const char* json : {R"({"DelayShowAdsBreak": 0})", R"({"DelayShowAdsBreak": -5})", R"({"DelayShowAdsBreak": "soon"})"}) {
        SCOPED_TRACE(json);
        ServeRemote(json);
        EXPECT_FLOAT_EQ(SceneMgr::AdsBreakSeconds(), SceneMgr::kMinAdsBreakSeconds);
    }
    ServeRemote(R"({"DelayShowAdsBreak": 0})");
    Click(PopupName::UIHome, "bt_citydestroy");
    // Checks the same floor in a running mode: with 0 served, the break comes between 9.9 s and
    // 10.1 s.
    Run(9.9);
    EXPECT_FALSE(IsUp(PopupName::PopupDelayShowAds));
    Run(0.2);
    EXPECT_TRUE(IsUp(PopupName::PopupDelayShowAds));
}

TEST_F(SceneMgrTest, BackDuringAModeOpensPauseOnce) {
    Click(PopupName::UIHome, "bt_sandbox");
    Run(0.3, 0.05);
    PressBack();
    EXPECT_TRUE(IsUp(PopupName::PopupPause));
    // In a mode, back must open the pause popup and not ask the application to quit.
    EXPECT_FALSE(Engine::Runtime::Get().quitRequested());
    // As the sandbox's pause button: its popup canvas, and the board paused by the event.
    EXPECT_EQ(Live(PopupName::PopupPause)->transform()->parent(), popups().trCanvasPopupGameplay);
    EXPECT_TRUE(mgr->generalVariables->isPauseGame);
    Step();
    // The popup is already open at this second press, which must not put another one over it.
    PressBack();
    int live = 0;
    for (Engine::Transform* t : popups().trCanvasPopupGameplay->children()) {
        // Counts active children whose name begins with PopupPause. Hidden ones waiting in the
        // pool are left out, and a second open popup would make the count 2.
        live += t->gameObject()->activeSelf() && t->gameObject()->name().rfind("PopupPause", 0) == 0;
    }
    EXPECT_EQ(live, 1);
}

TEST_F(SceneMgrTest, ModeScreenPauseButtonOpensThePausePopup) {
    Click(PopupName::UIHome, "bt_citydestroy");
    Click(PopupName::UIGameplayCityDestroy, "bt_pause");
    ASSERT_TRUE(IsUp(PopupName::PopupPause));
    // The city screen opens its pause popup on the general canvas, unlike the sandbox, which uses
    // the gameplay popup canvas.
    EXPECT_EQ(Live(PopupName::PopupPause)->transform()->parent(), popups().trCanvasPopupGeneral);
    EXPECT_TRUE(mgr->generalVariables->isLockGameplay);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // Resuming has to undo both effects of the popup, the lock and the stopped time, and leave the
    // player in the same mode.
    Click(PopupName::PopupPause, "bt_resume");
    EXPECT_FALSE(IsUp(PopupName::PopupPause));
    EXPECT_FALSE(mgr->generalVariables->isLockGameplay);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(IsUp(PopupName::UIGameplayCityDestroy));
}

} // namespace
