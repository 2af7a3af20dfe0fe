#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

namespace Engine {
class Rigidbody2D;
}

// A rising cloud that rains back as water after a while, when the box has room for it.
class VaporElement : public BaseDotElement {
public:
    float timeCondense = 6.0f;
    float cntTimeCondense = 0;
    Engine::Rigidbody2D* m_rigibody2d = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
