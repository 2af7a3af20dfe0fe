#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

namespace Engine {
class SpriteRenderer;
}

// A spark of burning gunpowder or a bomb: flies along its own right axis, flickers through
// random colours while fading, and goes after its lifetime.
class SparkElement : public BaseDotElement {
public:
    float lifeTime = 1.0f;
    int cntAnimLoop = 0;
    Engine::SpriteRenderer* m_spriteRender = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Runanim();
};
