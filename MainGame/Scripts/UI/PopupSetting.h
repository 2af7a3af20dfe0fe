#pragma once
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Slider;
}

// The sandbox's brush and eraser sizes.
class PopupSetting : public BaseUI {
public:
    Engine::Slider* brushSlider = nullptr;
    Engine::Slider* eraserSlider = nullptr;

    void Awake() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnEnable() override;
    void OnDisable() override;

    // The size a slider value stands for: the nearest integer, halves to even.
    static int SizeOf(float sliderValue);
};
