#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// Gunpowder: lit by fire or thunder, it bursts into a fan of sparks (the base's rule).
class GunpowderElement : public BaseDotElement {
public:
    void OnContact(const Engine::Collision2D& collision) override { BaseContact(collision); }
};
