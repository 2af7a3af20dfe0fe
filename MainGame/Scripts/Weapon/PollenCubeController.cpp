/*
 * Draws a new spin and launch speed at each enable, so a pooled cube does not repeat its last
 * flight, then turns the model each frame.
 */
#include "MainGame/Scripts/Weapon/PollenCubeController.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/GameObject.h"

void PollenCubeController::OnEnable() {
    BaseBullet::OnEnable();
    deltaRotate.x = float(Engine::Random::Range(-5, 5));
    deltaRotate.y = float(Engine::Random::Range(-5, 5));
    deltaRotate.z = float(Engine::Random::Range(-5, 5));
    if (m_rigibody) {
        m_rigibody->SetVelocity(transform()->forward() * (speed + Engine::Random::Range(-kSpeedJitter, kSpeedJitter)));
    }
}

void PollenCubeController::Update() {
    BaseBullet::Update();
    if (Engine::Transform* model = transform()->GetChild(0)) {
        // Multiplying on the left turns about the world axes. At 5 degrees on one axis, a full
        // turn takes 72 frames.
        const glm::quat spin = glm::quat(glm::radians(deltaRotate));
        model->SetRotation(spin * model->rotation());
    }
}
