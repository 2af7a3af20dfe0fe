/*
 * Returns the pig to its idle state on a reset, then starts a loop that alternates the "Eat" and
 * "Idle" triggers with random waits between them.
 */
#include "MainGame/Scripts/CitySmash/PigController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"

namespace CitySmash {

void PigController::ResetState() {
    if (!gameObject()->activeInHierarchy()) return;
    BaseAnimalController::ResetState();
    // Set directly because the loop fires "Eat" first, so its own "Idle" comes too late to end a
    // meal the reset interrupted.
    if (m_animator) m_animator->Play(AnimState_Idle);
    StartIdle();
}

Engine::Routine PigController::ieIdle() {
    co_await Engine::WaitForSeconds{CityDraws::Range(5.0f, 8.0f)};
    for (;;) {
        Trigger("Eat");
        co_await Engine::WaitForSeconds{CityDraws::Range(5.0f, 11.0f)};
        Trigger("Idle");
        co_await Engine::WaitForSeconds{CityDraws::Range(5.0f, 8.0f)};
    }
}

} // namespace CitySmash
