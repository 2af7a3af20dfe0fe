#pragma once
#include <fstream>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/AnalyticsService.h"
#include "Engine/Services/InAppReviewService.h"
#include "Engine/Services/RemoteConfigService.h"
#include "Engine/UI/Button.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ScriptedAds.h"
#include "Tests/MainGame/WorldFixture.h"

// The game's scene "Home" on the virtual clock, with a scripted ads library in place of the
// real one, fresh preferences, remote values, analytics and review service.
class ShellFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A run of the real ads library leaves its native bridge marked inited after its object
        // has gone: every shell starts and leaves with a bridge that has never been started.
        LibAds::AdmobNative::ResetForTesting();
        Engine::RegisterPresentation();
        ScreenComponentTypes::Register();
        Engine::Screen::Reset();
        Engine::RemoteConfigService::Instance().ResetForTesting({}, [this] { return remoteClock_; });
        Engine::InAppReviewService::Instance().ResetForTesting();
        Engine::AnalyticsService::UseMemorySinkForTesting(true);
        Engine::Input::Reset();
        LibAds::AdsLibVariables::causeLeaveGame = LibAds::CauseLeaveGame::None;
        GameAdsMgr::SetFrontForTesting(&ads);
        inputHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::Input::Update(); });
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(inputHook_);
        WorldFixture::TearDown();
        LibAds::AdmobNative::ResetForTesting();
        GameAdsMgr::SetFrontForTesting(nullptr);
        Engine::AnalyticsService::UseMemorySinkForTesting(false);
        Engine::RemoteConfigService::Instance().ResetForTesting();
        Engine::Screen::Reset();
        Engine::Input::Reset();
    }

    // Loads "Home" and runs one frame; with `finishSplash` the splash ends first.
    GameMgr* StartShell(bool finishSplash = true) {
        EXPECT_TRUE(Engine::SceneManager::LoadScene("Home"));
        Step();
        if (finishSplash && !ads.splashFinished) {
            ads.FinishSplash();
            Step();
        }
        return GameMgr::instance;
    }
    static void Step(double dt = 1.0 / 60) { Engine::Runtime::Get().Step(dt); }

    // Fetched and activated remote values, as the ads library's start would leave them.
    void ServeRemote(const std::string& json) {
        std::ofstream(dataDir_ + "/remote-config-server.json") << json;
        auto& service = Engine::RemoteConfigService::Instance();
        auto fetch = service.FetchAsync();
        service.Poll();
        auto activate = service.ActivateAsync();
        service.Poll();
    }

    static void PressBack() {
        Engine::InputEvent e;
        e.kind = Engine::InputEvent::Kind::KeyDown;
        e.key = Engine::KeyCode::Escape;
        Engine::Input::QueueEvent(e);
        Step();
        e.kind = Engine::InputEvent::Kind::KeyUp;
        Engine::Input::QueueEvent(e);
    }

    PopupMgr& popups() { return *GameMgr::instance->popupMgr; }

    // Taps a button of the shown home screen by its object's name.
    void ClickHomeButton(const char* name) {
        const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
        ASSERT_NE(home, nullptr);
        Engine::Transform* button = TransformUltil::FindTransformRecursive(home->transform(), name);
        ASSERT_NE(button, nullptr) << name;
        button->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    bool IsUp(PopupName name) { return popups().CheckPopupActive(name); }

    ScriptedAds ads;
    double remoteClock_ = 0;

private:
    Engine::HandlerKey inputHook_{};
};
