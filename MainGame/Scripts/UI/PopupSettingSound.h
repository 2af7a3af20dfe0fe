#pragma once
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Toggle;
}

// Music and sound switches, opened over the planet and city modes (no pause, no lock).
class PopupSettingSound : public BaseUI {
public:
    Engine::Toggle* toggle_music = nullptr;
    Engine::Toggle* toggle_sound = nullptr;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnEnable() override;
    void OnDisable() override;

    void SwitchMusic(bool ison);
    void SwitchSound(bool ison);
};
