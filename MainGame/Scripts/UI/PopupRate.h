#pragma once
#include "MainGame/Scripts/UI/BaseUI.h"

// Asks for a rating: "rate" opens the store page, "back" counts a dislike.
class PopupRate : public BaseUI {
public:
    void GetAllComponents() override;
    void OnEnable() override;
};
