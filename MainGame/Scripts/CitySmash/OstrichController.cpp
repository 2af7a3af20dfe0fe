/*
 * Runs the ostrich's idle behaviour: a reset restarts a loop that waits a random 3 to 11 seconds,
 * fires the "action" trigger and waits again.
 */
#include "MainGame/Scripts/CitySmash/OstrichController.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"

namespace CitySmash {

void OstrichController::ResetState() {
    // An inactive ostrich skips the base reset too.
    if (!gameObject()->activeInHierarchy()) return;
    BaseAnimalController::ResetState();
    StartIdle();
}

Engine::Routine OstrichController::ieIdle() {
    co_await Engine::WaitForSeconds{CityDraws::Range(3.0f, 11.0f)};
    for (;;) {
        Trigger("action");
        co_await Engine::WaitForSeconds{CityDraws::Range(3.0f, 11.0f)};
    }
}

} // namespace CitySmash
