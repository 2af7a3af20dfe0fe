/*
 * Runs the Loading scene in the shell fixture: it picks Home as target, calls the in-action first
 * and the out-action once the wait is over.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/SceneManager.h"
#include "MainGame/Scripts/Manager/LoadingMgr.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

class LoadingSceneTest : public ShellFixture {
protected:
    void TearDown() override {
        // These fields are static and the test's lambdas capture its locals by reference, so
        // callbacks left set would reach into a finished test.
        LoadingMgr::targetSceneName.clear();
        LoadingMgr::actionInScene = nullptr;
        LoadingMgr::actionOutScene = nullptr;
        ShellFixture::TearDown();
    }
};

TEST_F(LoadingSceneTest, LoadsHomeAfterItsShortWaitInGameTime) {
    int in = 0, out = 0;
    LoadingMgr::actionInScene = [&] { ++in; };
    LoadingMgr::actionOutScene = [&] { ++out; };
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Loading"));
    Step(0.05);
    EXPECT_EQ(LoadingMgr::targetSceneName, "Home");
    EXPECT_EQ(in, 1);
    Engine::Time::SetTimeScale(0);
    Run(2, 0.05);  // the wait is in game time
    EXPECT_EQ(GameMgr::instance, nullptr);
    Engine::Time::SetTimeScale(1);
    Run(0.7, 0.05);
    ASSERT_NE(GameMgr::instance, nullptr);
    EXPECT_EQ(out, 1);
    ads.FinishSplash();
    Step();
    EXPECT_TRUE(IsUp(PopupName::UIHome));
}

} // namespace
