#pragma once
#include "Engine/Scene/Behaviour.h"

// Hooks that the animation events of templates call.
class AnimationTriggerBaseEvent : public Engine::Behaviour {
public:
    // Deactivates the object without returning it to the pool.
    void DisableSelf();
    void DespawnSelf();
    void DestroySelf();
    // Shows an interstitial with no callback, through the game's ads facade once it is hooked.
    void ShowInterAds();

    static inline void (*showInter)() = nullptr;
};
