/*
 * Lets the player set the brush and eraser sizes while the sandbox is paused. The sliders get
 * their range when they are found and their stored value after that; each later change is rounded
 * to a whole size, stored, and announced through the matching game event. Showing the popup locks
 * and pauses the game and asks for an ad, and hiding it releases the game and hides the ad.
 */
#include "MainGame/Scripts/UI/PopupSetting.h"

#include <cmath>

#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4; the cast alone would cut 2.9 down to
// 2.
int PopupSetting::SizeOf(float sliderValue) { return static_cast<int>(std::nearbyint(sliderValue)); }

void PopupSetting::Awake() {
    BaseUI::Awake();
    // The slider pointers are filled in GetAllComponents, so this has an effect only if that has
    // already run.
    if (brushSlider) brushSlider->SetValue(static_cast<float>(PrefsMgr::BrushSize()));
    if (eraserSlider) eraserSlider->SetValue(static_cast<float>(PrefsMgr::EraserSize()));
}

void PopupSetting::GetAllComponents() {
    BaseUI::GetAllComponents();
    brushSlider = FindPart<Engine::Slider>("BrushSlider");
    eraserSlider = FindPart<Engine::Slider>("EraserSlider");
    if (brushSlider) {
        brushSlider->SetMinValue(static_cast<float>(PrefsMgr::kBrushSizeMin));
        brushSlider->SetMaxValue(static_cast<float>(PrefsMgr::kBrushSizeMax));
    }
    if (eraserSlider) {
        eraserSlider->SetMinValue(static_cast<float>(PrefsMgr::kEraserSizeMin));
        eraserSlider->SetMaxValue(static_cast<float>(PrefsMgr::kEraserSizeMax));
    }
}

void PopupSetting::SetUIEvents() {
    RequireButton("bt_ok")->onClick.Add([this] { Close(); });
    if (brushSlider) {
        brushSlider->onValueChanged.Add([](float value) {
            const int size = SizeOf(value);
            PrefsMgr::SetBrushSize(size);
            // The size is stored even without a manager; only the event needs one.
            if (GameMgr::instance) GameMgr::instance->gameEvents->onBrushSizeChange(size);
        });
    }
    if (eraserSlider) {
        eraserSlider->onValueChanged.Add([](float value) {
            const int size = SizeOf(value);
            PrefsMgr::SetEraserSize(size);
            if (GameMgr::instance) GameMgr::instance->gameEvents->onEraserSizeChange(size);
        });
    }
}

void PopupSetting::OnEnable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = true;
    mgr->generalVariables->isPauseGame = true;
    mgr->gameEvents->onPauseGame();
    GameAdsMgr::ShowCollapOrMrecOrBanner(std::string(AdsPlacement::CollapPauseGame));
}

void PopupSetting::OnDisable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = false;
    mgr->generalVariables->isPauseGame = false;
    mgr->gameEvents->onResumeGame();
    // Must name the same placement as OnEnable, which asked for the ad.
    GameAdsMgr::HideCollapAndMrec(std::string(AdsPlacement::CollapPauseGame));
}
