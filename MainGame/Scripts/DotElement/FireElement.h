#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// Rising fire: moves up a fixed step every frame (also while the game time stands still) and
// goes out when its life runs down.
class FireElement : public BaseDotElement {
public:
    float lifeTime = 1.5f;
    float deltaLifetime = 0.3f;
    float speed = 0.01f;
    float cntLifeTime = 0;
    glm::vec3 deltaMoveup{0, 0, 0};

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
};
