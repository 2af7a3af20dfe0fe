#pragma once
#include "MainGame/Scripts/DotElement/FishElement.h"

// A shark: swims like a fish and hunts gold fish first, then pet food; touching a gold fish
// only plays its attack.
class SharkElement : public FishElement {
public:
    void Awake() override;
    void OnContact(const Engine::Collision2D& collision) override;
    Engine::Transform* FindTargetFood() const override;
};
