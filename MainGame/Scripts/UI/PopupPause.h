#pragma once
#include "MainGame/Scripts/UI/BaseUI.h"

// Pause over a mode: resume, or leave the mode for the home screen.
class PopupPause : public BaseUI {
public:
    void GetAllComponents() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnResume();
    void OnHome();
};
