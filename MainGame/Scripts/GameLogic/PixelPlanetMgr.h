#pragma once
#include "Engine/Scene/Behaviour.h"

// The planet mode's manager in the scene.
class PixelPlanetMgr : public Engine::Behaviour {
public:
    static inline PixelPlanetMgr* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The perspective view of the planet; the city's bounds hidden.
    void EnterGame();
    // The 2-D view again; planet actors return to the pool.
    void BackToHome();
};
