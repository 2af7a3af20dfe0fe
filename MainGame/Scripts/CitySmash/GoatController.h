#pragma once
#include <string>

#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"

namespace CitySmash {

// A goat: eats and idles by turns.
class GoatController : public BaseAnimalController {
public:
    std::string AnimState_Idle = "Idle";

    void ResetState() override;

protected:
    Engine::Routine ieIdle() override;
};

} // namespace CitySmash
