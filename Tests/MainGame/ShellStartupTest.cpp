#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/TutorialMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/LoadingBar.h"
#include "MainGame/Scripts/UI/UIHome.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

class ShellStartupTest : public ShellFixture {};

TEST_F(ShellStartupTest, LoadingOverlayHoldsUntilTheSplashEndsThenHomeShows) {
    GameMgr* mgr = StartShell(false);
    ASSERT_NE(mgr, nullptr);
    // Every manager exists, the library was started and the boundary handed over.
    EXPECT_TRUE(mgr->generalVariables && mgr->popupMgr && mgr->audioMgr && mgr->prefabMgr && mgr->sceneMgr &&
                mgr->gameEvents && mgr->xmlMgr && mgr->tutorialMgr && mgr->gameDataMgr && mgr->uiMgr &&
                mgr->serverMgr && mgr->remoteConfigMgr && mgr->notificationMgr && mgr->inAppReviewMgr);
    EXPECT_NE(mgr->spriteMgr, nullptr);
    EXPECT_TRUE(ads.started);
    ASSERT_NE(mgr->uIBoundary, nullptr);
    EXPECT_EQ(mgr->uiMgr->uiBoundary, mgr->uIBoundary);
    // The shell asks for 90; the city manager, starting with the scene, for 120.
    EXPECT_EQ(Engine::Time::targetFrameRate(), 120);

    // Loading: overlay up, no screen, first play still unmarked, one session counted.
    EXPECT_TRUE(mgr->popupMgr->ObjectLoading->activeInHierarchy());
    EXPECT_FALSE(IsUp(PopupName::UIHome));
    EXPECT_EQ(mgr->ReportLoadAsyncDone(), 1);
    EXPECT_TRUE(PrefsMgr::IsFirstPlay());
    EXPECT_EQ(PrefsMgr::SessionPlay(), 1);
    EXPECT_EQ(ads.splashEvent.Count(), 1);
    Run(5, 0.5);
    EXPECT_FALSE(IsUp(PopupName::UIHome));

    ads.FinishSplash();
    Step();
    EXPECT_TRUE(IsUp(PopupName::UIHome));
    EXPECT_EQ(mgr->uiMgr->uiHome, SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab)->GetComponent<UIHome>());
    EXPECT_FALSE(mgr->popupMgr->ObjectLoading->activeSelf());
    EXPECT_EQ(mgr->ReportLoadAsyncDone(), 0);
    EXPECT_FALSE(PrefsMgr::IsFirstPlay());
    EXPECT_EQ(ads.attRequests, 1);
    EXPECT_EQ(ads.splashEvent.Count(), 0);
    // The view measured in world units: orthographic size 5, 1080 x 2520 pixels.
    EXPECT_FLOAT_EQ(mgr->generalVariables->screenHeight, 10.0f);
    EXPECT_FLOAT_EQ(mgr->generalVariables->screenWidth, 10.0f * 1080 / 2520);
    // Home: home canvases on, gameplay canvases off, the sandbox world hidden.
    EXPECT_TRUE(mgr->popupMgr->trCanvasHome->gameObject()->activeSelf());
    EXPECT_FALSE(mgr->popupMgr->trCanvasGameplay->gameObject()->activeSelf());
    EXPECT_FALSE(mgr->sandboxObject->activeSelf());
}

// The loading overlay's bar keeps moving while the splash holds it, in real time: its segment
// is somewhere else at frames 1, 30 and 90 (the splash measures nothing it could fill with).
TEST_F(ShellStartupTest, TheLoadingBarMovesWhileTheSplashHoldsIt) {
    GameMgr* mgr = StartShell(false);
    ASSERT_NE(mgr, nullptr);
    Engine::Transform* fill = TransformUltil::FindTransformRecursive(mgr->popupMgr->ObjectLoading->transform(), "img_fill");
    ASSERT_NE(fill, nullptr);
    auto* rect = fill->gameObject()->GetComponent<Engine::RectTransform>();
    Engine::Time::SetTimeScale(0);
    std::vector<std::pair<float, float>> seen;
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        if (frame == 1 || frame == 30 || frame == 90) seen.emplace_back(rect->anchorMin().x, rect->anchorMax().x);
        EXPECT_LE(rect->anchorMin().x, rect->anchorMax().x);
    }
    Engine::Time::SetTimeScale(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    // A sweep covers the whole bar: it enters at the left end and leaves at the right one.
    float left = 0, right = 0;
    LoadingBar::SegmentAt(0, 0.3f, 1.2f, left, right);
    EXPECT_EQ(left, 0.0f);
    LoadingBar::SegmentAt(1.2 * 0.999, 0.3f, 1.2f, left, right);
    EXPECT_NEAR(right, 1.0f, 1e-6f);
    EXPECT_GT(left, 0.9f);
}

TEST_F(ShellStartupTest, SplashAlreadyOverShowsHomeAtOnceWithoutAHandler) {
    ads.splashFinished = true;
    GameMgr* mgr = StartShell(false);
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(IsUp(PopupName::UIHome));
    EXPECT_EQ(ads.splashEvent.Count(), 0);
    EXPECT_FALSE(mgr->popupMgr->ObjectLoading->activeSelf());
    EXPECT_EQ(mgr->ReportLoadAsyncDone(), 0);
}

TEST_F(ShellStartupTest, ASecondSceneLoadKeepsTheFirstShell) {
    GameMgr* mgr = StartShell();
    PopupMgr* firstPopups = mgr->popupMgr.get();
    Engine::GameObject* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Home"));
    Step();
    Step();
    EXPECT_EQ(GameMgr::instance, mgr);
    EXPECT_EQ(mgr->popupMgr.get(), firstPopups);
    EXPECT_EQ(PrefsMgr::SessionPlay(), 1);
    EXPECT_EQ(ads.splashEvent.Count(), 0);
    // The shell's canvases and home screen survived the load.
    EXPECT_TRUE(IsUp(PopupName::UIHome));
    EXPECT_EQ(SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab), home);
    EXPECT_TRUE(mgr->popupMgr->trCanvasHome->gameObject()->activeInHierarchy());
    int shells = 0;
    for (Engine::GameObject* go : Engine::SceneManager::GetPersistentScene()->GetRootGameObjects()) {
        shells += go->GetComponent<GameMgr>() != nullptr && !go->IsDestroying();
    }
    EXPECT_EQ(shells, 1);
}

TEST_F(ShellStartupTest, EachStartCountsOneSession) {
    // The splash over at once: the first-play mark is still unwritten when the tutorial reads it.
    ads.splashFinished = true;
    EXPECT_TRUE(StartShell()->tutorialMgr->IsRunningTutClassic());
    EXPECT_EQ(PrefsMgr::SessionPlay(), 1);
    // A new process: the runtime and the pools start again over the same preferences.
    Engine::Runtime::Get().Reset();
    SimplePool::ClearForTesting();
    ads.splashFinished = false;
    EXPECT_FALSE(StartShell()->tutorialMgr->IsRunningTutClassic());
    EXPECT_EQ(PrefsMgr::SessionPlay(), 2);
    EXPECT_FALSE(PrefsMgr::IsFirstPlay());
}

// With the real library, the home screen comes up within the splash wait: under the enter-game ad
// when a network fills in time, at the end of the wait when none does.
TEST_F(ShellStartupTest, WithTheRealAdsLibraryHomeShowsWithinTheSplashWait) {
    GameAdsMgr::SetFrontForTesting(nullptr);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Home"));
    Step();
    EXPECT_FALSE(IsUp(PopupName::UIHome));
    ASSERT_NE(LibAds::AdsLib::instance, nullptr);
    EXPECT_EQ(LibAds::AdsLib::instance->gameObject()->name(), "AdsLibrary");
    EXPECT_EQ(LibAds::AdsLib::instance->enterGamePlacement, "fullscreenEnterGame");
    EXPECT_EQ(LibAds::AdsLib::instance->returnGamePlacement, "fullscreenReturnGame");
    EXPECT_FALSE(LibAds::AdsLib::instance->requestAttOnIOS);
    Run(8.5);
    EXPECT_TRUE(IsUp(PopupName::UIHome));
    EXPECT_EQ(LibAds::AdsLib::OnSplashFinished.Count(), 0);
}

TEST_F(ShellStartupTest, BackOnHomeQuitsOnlyAfterTheGuard) {
    StartShell();
    PressBack();
    EXPECT_FALSE(Engine::Runtime::Get().quitRequested());
    Run(0.3, 0.05);
    PressBack();
    EXPECT_TRUE(Engine::Runtime::Get().quitRequested());
}

} // namespace
