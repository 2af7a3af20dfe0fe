#pragma once
#include <vector>

#include "Engine/Physics2D/Collider2DRef.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// A bomb: spins as it falls and a few seconds later goes off, lighting trees and removing every
// other body near it (walls stay), in a ring of 20 sparks.
class BombElement : public BaseDotElement {
public:
    static constexpr float kBlastRadius = 0.5f;
    static constexpr int kSparks = 20;

    void OnEnable() override;
    void OnDisable() override;

    // Angular velocity (degrees per second) from a speed draw in 200..299 and a sign draw in 0..99.
    static float Spin(int speed, int signDraw) { return signDraw < 50 ? float(speed) : -float(speed); }
    Engine::Routine ieCheckInGround();
    void Explode();

private:
    std::vector<Engine::Collider2DRef> hits_;
};
