/*
 * Registers the home screen with UIMgr and ties each mode button to an analytics event and a scene
 * load. All buttons share one handler driven by a table.
 */
#include "MainGame/Scripts/UI/UIHome.h"

#include <functional>

#include "Engine/Core/Time.h"
#include "Engine/UI/Button.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"

void UIHome::Awake() {
    BaseUI::Awake();
    if (GameMgr::instance && GameMgr::instance->uiMgr) GameMgr::instance->uiMgr->uiHome = this;
}

void UIHome::SetUIEvents() {
    struct Entry {
        const char* button;
        const char* event;
        void (SceneMgr::*enter)();
    };
    // A new mode needs only a row here: button name, event name and the SceneMgr method to call.
    static constexpr Entry kEntries[] = {
        {"bt_sandbox", "PlaySandbox", &SceneMgr::LoadGameplaySandbox},
        {"bt_planetdestroy", "PlanetDestroy", &SceneMgr::LoadGameplayPlanetDestroy},
        {"bt_psychicdust", "LifeBox", &SceneMgr::LoadGameplayPsychic},
        {"bt_citydestroy", "CityDestroy", &SceneMgr::LoadGameplayCityDestroy},
    };
    for (const Entry& e : kEntries) {
        // The entry is captured by value, as the loop's reference ends before any click.
        RequireButton(e.button)->onClick.Add([e] {
            LibAds::AnalyticsLogMgr::FireBaseLogEvent(e.event);
            GameMgr* mgr = GameMgr::instance;
            (mgr->sceneMgr.get()->*e.enter)();
            // Stamps the interstitial mark with the current time, although no ad is shown here.
            mgr->generalVariables->markTimeLastShowInter = static_cast<float>(Engine::Time::time());
        });
    }
}
