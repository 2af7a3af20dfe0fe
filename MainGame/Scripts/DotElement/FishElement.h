#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// A gold fish: swims while it lies in water, flops when it lies on something dry, dies after
// `lifeTimeInLand` without touching water, and chases pet food.
class FishElement : public BaseAnimal {
public:
    float lifeTimeInLand = 5.0f;
    float cntTimeInLand = 0;
    float scale_speed = 1.0f;
    Engine::Transform* trPointRaycast = nullptr;
    glm::vec3 offsetCollider{0, 0, 0};

    // Frames of a swim stroke or a flop, and the factor of the first one.
    static constexpr int kStrokeFrames = 20;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnContact(const Engine::Collision2D& collision) override;

    virtual Engine::Transform* FindTargetFood() const;
    Engine::Routine ieSwimming();
};
