/*
 * Loads the selected slot after a short delay, then enters the sandbox and closes. A ticket ties
 * the delayed step to the click that started it.
 */
#include "MainGame/Scripts/UI/PopupLoad.h"

#include "Engine/Scene/Object.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"

void PopupLoad::SetUIEvents()
{
    RequireButton("bt_back")->onClick.Add([this] { Close(); });
    RequireButton("bt_load")->onClick.Add([this] { OnClickLoad(); });
}

void PopupLoad::OnClickLoad()
{
    GameMgr* mgr = GameMgr::instance;
    int ticket = 0;
    if (!mgr || !BeginPendingLoad(ticket)) {
        return;
    }
    // The slot is fixed at the click, so a selection changed during the wait does not alter what
    // is loaded.
    const int slot = indexSelected;
    Engine::ObjectRef<PopupLoad> self(this);
    mgr->DelayActionUseCoroutine(0.5f, [self, slot, ticket] {
        PopupLoad* popup = self.Get();
        if (!popup) {
            return;
        }
        // The pending state is ended before the other checks, so an early return below does not
        // leave it open.
        const bool stillAsked = popup->EndPendingLoad(ticket);
        GameMgr* mgr = GameMgr::instance;
        if (!stillAsked || !mgr) {
            return;
        }
        // A failed load keeps the popup open and the scene unchanged.
        if (!SaveSlotActions::LoadWithAd(slot)) {
            return;
        }
        mgr->sceneMgr->LoadGameplaySandbox();
        popup->Close();
    });
}
