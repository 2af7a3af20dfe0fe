#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/BaseBullet.h"

// The butterfly's pollen: a bullet that leaves with a jittered speed and tumbles its model.
class PollenCubeController : public BaseBullet {
public:
    static constexpr float kSpeedJitter = 12;

    // Degrees per frame about the world axes.
    glm::vec3 deltaRotate{0};

    void Update() override;

protected:
    void OnEnable() override;
};
