/*
 * Keeps an animal's start pose and puts it back there when the city restart event is raised. Death
 * has no flag of its own: Died switches the animator off, isDead reads that switch and ResetState
 * turns it on again. The pose is taken in Awake and again in Start, so a restart that falls
 * between the two already has a pose to use.
 */
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CityShell.h"
#include "MainGame/Scripts/Manager/GameEvents.h"

namespace CitySmash {

void BaseAnimalController::Awake() {
    m_rigibody = GetComponent<Engine::Rigidbody>();
    m_animator = GetComponentInChildren<Engine::Animator>(true);
    RecordStart();
}

void BaseAnimalController::RecordStart() {
    defWorldPos = transform()->position();
    defRotation = transform()->rotation();
}

void BaseAnimalController::OnEnable() {
    if (GameEvents* events = CityShell::Events()) events->onRestartCityDestroy.Add(this, &BaseAnimalController::ResetState);
}

void BaseAnimalController::OnDisable() {
    if (GameEvents* events = CityShell::Events()) events->onRestartCityDestroy.Remove(this, &BaseAnimalController::ResetState);
    StopAllCoroutines();
}

void BaseAnimalController::Start() {
    // The loader poses an animal after creating it: the start pose is the one it has now.
    RecordStart();
    StartIdle();
}

void BaseAnimalController::StartIdle() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ieIdle());
}

// The co_return makes this a coroutine that ends at once, so StartIdle can start it without asking
// whether a subclass has a loop.
Engine::Routine BaseAnimalController::ieIdle() { co_return; }

void BaseAnimalController::Trigger(const char* name) {
    if (m_animator) m_animator->SetTrigger(name);
}

void BaseAnimalController::Died() {
    if (m_animator) m_animator->SetEnabled(false);
}

// Without an animator an animal never counts as dead, even after Died.
bool BaseAnimalController::isDead() const { return m_animator && !m_animator->enabled(); }

void BaseAnimalController::ResetState() {
    if (!gameObject()->activeInHierarchy()) return;
    transform()->SetPositionAndRotation(defWorldPos, defRotation);
    if (m_rigibody) {
        // Speed left from a blast would carry the animal away from the pose it was just given.
        m_rigibody->SetVelocity({0, 0, 0});
        m_rigibody->SetAngularVelocity({0, 0, 0});
    }
    if (m_animator) m_animator->SetEnabled(true);
    StopAllCoroutines();
}

} // namespace CitySmash
