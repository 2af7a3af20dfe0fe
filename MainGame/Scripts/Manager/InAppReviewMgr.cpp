/*
 * Fetches review information in a routine at construction and keeps it until RateAndReview uses
 * it. LaunchReview fetches again when none is held, shows the flow if that worked and then drops
 * the information.
 */
#include "MainGame/Scripts/Manager/InAppReviewMgr.h"

#include "Engine/Services/InAppReviewService.h"
#include "Engine/Services/UrlLauncher.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/GameMgr.h"

InAppReviewMgr::InAppReviewMgr(GameMgr* gamemgr) : gameMgr(gamemgr) { Init(); }

void InAppReviewMgr::Init() { _coroutine = gameMgr->StartCoroutine(InitReview(false)); }

Engine::Routine InAppReviewMgr::InitReview(bool) {
    if (!_reviewManager) _reviewManager = &Engine::InAppReviewService::Instance();
    auto request = _reviewManager->RequestReviewFlow();
    while (!request->isDone()) co_await Engine::WaitForNextFrame{};
    // On an error the pointer stays empty, which LaunchReview takes as the sign to ask again.
    if (request->error().empty()) _playReviewInfo = request->result();
}

void InAppReviewMgr::RateAndReview() { gameMgr->StartCoroutine(LaunchReview()); }

Engine::Routine InAppReviewMgr::LaunchReview() {
    if (!_playReviewInfo) {
        // Ends a request that may still be running, so that two do not overlap, and then waits for
        // the new one.
        gameMgr->StopCoroutine(_coroutine);
        _coroutine = gameMgr->StartCoroutine(InitReview(false));
        co_await _coroutine;
    }
    if (_playReviewInfo) {
        auto launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
        while (!launch->isDone()) co_await Engine::WaitForNextFrame{};
    }
    // Cleared after use, so the next call requests fresh information.
    _playReviewInfo.reset();
}

void InAppReviewMgr::DirectlyOpen() { Engine::UrlLauncher::OpenURL(GameConfig::LinkRateGame()); }
