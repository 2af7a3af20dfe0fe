#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// A bolt: shows one of the bolt pictures, burns what its targets' rules say, and ends itself
// (its template carries the timer).
class ThunderElement : public BaseDotElement {
public:
    void OnEnable() override;
    void OnContact(const Engine::Collision2D& collision) override;
};
