#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

namespace Engine {
class Rigidbody2D;
}

// A virus: drifts about at random, dies in fire or acid and poisons the liana tiles it touches
// (humans and animals catch it by their own rules).
class VirusElement : public BaseDotElement {
public:
    Engine::Rigidbody2D* m_rigibody = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    Engine::Routine ieMoveRandom();
};
