#pragma once
#include "MainGame/Scripts/CitySmash/Weapons/BombController.h"

namespace CitySmash {

// The nuclear bomb: it falls from high above the tapped point and leaves a wide crater, breaks
// every piece in reach and sets the sky burning until the city resets.
class NuclearBombController : public BombController {
public:
    static constexpr float kCraterRadius = 48;

protected:
    void OnEnable() override;
    void Burst() override;
};

} // namespace CitySmash
