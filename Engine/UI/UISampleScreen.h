#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Slider;
class Text;
class Toggle;

// A small screen that shows the UI toolkit working: a title, a counter with minus and plus
// buttons, a slider with its value and a toggle, on a scaled canvas over a camera's clear colour.
class UISampleScreen : public Behaviour {
public:
    int count() const { return count_; }
    Text* counterText() const { return counter_; }
    Text* sliderText() const { return sliderLabel_; }
    Slider* slider() const { return slider_; }

protected:
    void Awake() override;

private:
    void Refresh();
    int count_ = 0;
    Text* counter_ = nullptr;
    Text* sliderLabel_ = nullptr;
    Slider* slider_ = nullptr;
    Toggle* toggle_ = nullptr;
};

} // namespace Engine
