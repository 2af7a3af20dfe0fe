#pragma once
#include "Engine/Scene/Behaviour.h"

// The sandbox board's manager in the scene.
class GridMgr : public Engine::Behaviour {
public:
    static inline GridMgr* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows the sandbox world with the 2-D camera.
    void EnterGame();
    // Leaves the sandbox: stops the running tool.
    void BackToHome();
};
