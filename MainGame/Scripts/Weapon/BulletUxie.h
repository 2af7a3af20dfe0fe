#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/BaseBullet.h"

// The Pixie's shot: it waits where it was placed until the Pixie sends it off, then flies on
// and digs like every planet bullet.
class BulletUxie : public BaseBullet {
public:
    void StartMoveToDirection(const glm::vec3& _direction);
    void OnResetPlanet();

protected:
    // No velocity on activation; only the reset subscription.
    void OnEnable() override;
    void OnDisable() override;
};
