#pragma once
#include <memory>

#include "Engine/Scene/Routine.h"

namespace Engine {
class InAppReviewService;
struct ReviewInfo;
} // namespace Engine

class GameMgr;

// Drives the store's in-app review: asks for review information at start and launches the flow
// on the first return home. Review information serves one launch.
class InAppReviewMgr {
public:
    explicit InAppReviewMgr(GameMgr* gamemgr);

    GameMgr* gameMgr;

    void Init();
    Engine::Routine InitReview(bool force);
    void RateAndReview();
    Engine::Routine LaunchReview();
    // Opens the game's store page.
    void DirectlyOpen();

    bool hasReviewInfo() const { return _playReviewInfo != nullptr; }

private:
    Engine::InAppReviewService* _reviewManager = nullptr;
    std::shared_ptr<Engine::ReviewInfo> _playReviewInfo;
    Engine::Coroutine _coroutine;
};
