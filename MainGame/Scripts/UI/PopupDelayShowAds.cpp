/*
 * Waits briefly after being shown, then picks one kind of ad and closes itself. The choice is made
 * after the wait, so it reflects which ad is ready at that moment.
 */
#include "MainGame/Scripts/UI/PopupDelayShowAds.h"

#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"

void PopupDelayShowAds::GetAllComponents() {
    BaseUI::GetAllComponents();
    txt_content = FindPart<Engine::Text>("txtContent");
}

void PopupDelayShowAds::SetContent(const std::string& content) {
    if (txt_content) txt_content->SetText(content.empty() ? "Prepairing Item" : content);
}

void PopupDelayShowAds::OnEnable() {
    if (GameMgr::instance) StartCoroutine(ieShowAds());
}

Engine::Routine PopupDelayShowAds::ieShowAds() {
    co_await Engine::WaitForSeconds{kWaitSeconds};
    // The medium ad needs both the remote switch and a loaded ad; if either is missing, the
    // interstitial is requested instead.
    if (RemoteConfigMgr::GetValueRemoteConfig<bool>(FirebaseRemoteKey::AdsBreakIsMrec) && GameAdsMgr::IsMrecReady()) {
        GameMgr::instance->popupMgr->ShowPopup(PopupName::PopupAdsMedium, CanvasType::CanvasPopupGeneral);
    } else {
        GameAdsMgr::ShowInter({});
    }
    Close();
}
