/*
 * Stores the answer to a rating request: the back button adds one to the stored dislike count,
 * while the rate button marks the game as rated and opens its link.
 */
#include "MainGame/Scripts/UI/PopupRate.h"

#include "Engine/Services/UrlLauncher.h"
#include "Engine/UI/Button.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"

void PopupRate::GetAllComponents() {
    BaseUI::GetAllComponents();
    RequireButton("bt_back")->onClick.Add([this] {
        PrefsMgr::SetDislikeGame(PrefsMgr::DislikeGame() + 1);
        Close();
    });
    RequireButton("bt_rate")->onClick.Add([this] {
        PrefsMgr::SetIsRateGame(true);
        // Set before OpenURL, so the reason is already recorded when the link takes the player
        // out.
        LibAds::AdsLibVariables::causeLeaveGame = LibAds::CauseLeaveGame::RateGame;
        Engine::UrlLauncher::OpenURL(GameConfig::LinkRateGame());
        Close();
    });
}

void PopupRate::OnEnable() {
    if (GameMgr::instance) GameAdsMgr::ShowBanner();
}
