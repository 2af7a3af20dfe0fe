#pragma once
#include "Engine/Scene/Routine.h"

namespace Engine {
class Transform;
}
class BaseDotElement;

// How a plant burns down: every 0.06 s each fire point throws a fire by the plant's chance and,
// rarely, ash, until the burn time has run out; then the plant goes.
class PlantBurning {
public:
    static constexpr float kTick = 0.06f;

    struct Setting {
        const Engine::Transform* firePoints = nullptr;  // their children are the points
        int fireBelow = 0;                              // fire when a draw in 0..99 is below this
        bool underManager = false;
        bool Fires(int draw) const { return draw < fireBelow; }
    };

    // Ash falls at a draw of 0 in 0..99 while the box has room for it.
    static bool ThrowsAsh(int draw, int dotElements);

    // `cntDelayfiring` is the plant's own field: the time left, kept where tests and the plant
    // can see it.
    static Engine::Routine ieBurn(BaseDotElement* plant, float* cntDelayfiring, float timeFire, Setting setting);
};
