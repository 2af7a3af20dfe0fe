#pragma once
#include <memory>

#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
}

class GameMgr;

// Whether the first-run tutorial applies, and its hand.
class TutorialMgr {
public:
    static constexpr const char* TutTemplate = "Others/TutPrefab";
    static constexpr const char* HandTemplate = "Others/HandTutSteps";

    // Reads the preferences: the tutorial runs on a first play that has not finished it.
    explicit TutorialMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;
    std::shared_ptr<Engine::GameObject> tutGobj;
    Engine::ObjectRef<Engine::GameObject> handTutGobj;

    bool IsRunningTutClassic() const { return _isRunTutClassic; }
    void SetIsRunningTutClassic(bool value) { _isRunTutClassic = value; }
    // Loads the tutorial template and makes the hand once, every step hidden.
    void NextStep();
    void DisableHand();

private:
    bool _isRunTutClassic = false;
};
