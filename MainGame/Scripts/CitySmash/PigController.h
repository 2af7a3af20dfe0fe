#pragma once
#include <string>

#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"

namespace CitySmash {

// A pig: eats and idles by turns.
class PigController : public BaseAnimalController {
public:
    std::string AnimState_Idle = "Idle";

    void ResetState() override;

protected:
    Engine::Routine ieIdle() override;
};

} // namespace CitySmash
