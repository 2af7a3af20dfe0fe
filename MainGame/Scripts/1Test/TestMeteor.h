#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "MainGame/Scripts/1Test/FlyToTarget.h"

// A plain falling rock for the explosion test scene: flies straight to its target at `speed`
// and goes back to its pool there.
class TestMeteor : public Engine::Behaviour, public FlyToTarget {
public:
    float speed = 40;

    void StartFly(const glm::vec3& target) override;
    bool flying() const { return flying_; }

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    glm::vec3 target_{0};
    bool flying_ = false;
};
