#pragma once
#include <memory>

#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

// The 3-D physics sample scene's tap: a ray from the main camera through the pointer; where it
// meets a collider, a ball is dropped from `dropHeight` above the hit. With `ballMaterial` set the
// ball is drawn as a sphere of that material.
class Material;

class Physics3DSample final : public Behaviour {
public:
    float dropHeight = 6;
    float ballRadius = 0.5f;
    float ballMass = 5;
    std::shared_ptr<Material> ballMaterial;

    int taps = 0;
    bool lastTapHit = false;
    RaycastHit lastHit;
    GameObject* lastBall = nullptr;

    void Update() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
