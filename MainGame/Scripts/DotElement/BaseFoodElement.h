#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// Pet food: hunters see it a second after it lands, and eat it on contact.
class BaseFoodElement : public BaseDotElement {
public:
    void OnEnable() override;
    void OnDisable() override;
};
