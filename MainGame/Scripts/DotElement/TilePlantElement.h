#pragma once
#include <glm/vec2.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"

class LianaElement;

// One body tile of a liana: burning or poisoned it counts down its life and falls off; while
// it burns it now and then throws a fire. Not an element: neither counted nor cleared by
// itself, it leaves with its liana.
class TilePlantElement : public Engine::Behaviour {
public:
    float lifeTime = 2.0f;
    float cntlifeTime = 0;
    bool isFiring = false;
    bool isPoison = false;
    Engine::Color colorDefault{0.25f, 0.62f, 0.22f, 1};
    Engine::Color colorPoison{0.55f, 0.2f, 0.65f, 1};
    LianaElement* parenLiana = nullptr;
    // The lattice cell it was laid on, in its liana's tiles.
    glm::ivec2 cell{0, 0};

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetPoison();
};
