/*
 * Finds the pause button below this object at creation and gives it a click handler that opens the
 * pause popup on the configured canvas. Both settings are read at the click, so later changes to
 * them still count.
 */
#include "MainGame/Scripts/UI/ModeScreenPauseButton.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"


void ModeScreenPauseButton::VisitFields(Engine::FieldVisitor& v) {
    v.Enum("popupCanvas", popupCanvas, EnumTable<CanvasType>::Entries());
    v.Field("raisePause", raisePause);
}

void ModeScreenPauseButton::Awake() {
    Engine::Transform* t = TransformUltil::FindTransformRecursive(transform(), "bt_pause");
    auto* button = t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
    // A screen without the button is accepted silently and simply gets no handler.
    if (!button) return;
    button->onClick.Add([this] {
        GameMgr* mgr = GameMgr::instance;
        if (!mgr) return;
        // The event goes out first, so its listeners have run before the popup is requested.
        if (raisePause) mgr->gameEvents->onPauseGame();
        mgr->popupMgr->ShowPopup(PopupName::PopupPause, popupCanvas);
    });
}
