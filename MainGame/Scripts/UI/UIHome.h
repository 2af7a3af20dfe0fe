#pragma once
#include "MainGame/Scripts/UI/BaseUI.h"

// The home screen with the four mode buttons.
class UIHome : public BaseUI {
public:
    void Awake() override;
    void SetUIEvents() override;
};
