#pragma once
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"

namespace CitySmash {

// An ostrich: now and then it plays its action.
class OstrichController : public BaseAnimalController {
public:
    void ResetState() override;

protected:
    Engine::Routine ieIdle() override;
};

} // namespace CitySmash
