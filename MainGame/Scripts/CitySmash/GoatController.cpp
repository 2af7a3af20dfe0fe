/*
 * Alternates a goat between idling for 3 to 6 seconds and eating for 6 to 11, starting with a
 * plain idle wait.
 */
#include "MainGame/Scripts/CitySmash/GoatController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"

namespace CitySmash {

void GoatController::ResetState() {
    // An inactive goat is left alone, as the idle coroutine needs an active object.
    if (!gameObject()->activeInHierarchy()) return;
    BaseAnimalController::ResetState();
    if (m_animator) m_animator->Play(AnimState_Idle);
    StartIdle();
}

Engine::Routine GoatController::ieIdle() {
    co_await Engine::WaitForSeconds{CityDraws::Range(3.0f, 6.0f)};
    for (;;) {
        Trigger("Eat");
        co_await Engine::WaitForSeconds{CityDraws::Range(6.0f, 11.0f)};
        Trigger("Idle");
        co_await Engine::WaitForSeconds{CityDraws::Range(3.0f, 6.0f)};
    }
}

} // namespace CitySmash
