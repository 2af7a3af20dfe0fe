#pragma once
#include "Engine/Scene/Behaviour.h"

namespace CitySmash {

// The city mode's manager in the scene.
class CitySmashMgr : public Engine::Behaviour {
public:
    static inline CitySmashMgr* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The tilted perspective view of the city with its bounds.
    void EnterGame();
    // The 2-D view again; city actors reset.
    void QuitGame();
    // The child "Bounds".
    void ShowBounds(bool on);
};

} // namespace CitySmash
