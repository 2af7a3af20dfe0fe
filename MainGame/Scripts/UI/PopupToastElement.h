#pragma once
#include <string>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Animator;
class Text;
} // namespace Engine

// An animated toast with a line of text.
class PopupToastElement : public BaseUI {
public:
    Engine::Text* textContent = nullptr;
    Engine::Animator* m_animator = nullptr;

    void Awake() override { BaseUI::Awake(); }
    void GetAllComponents() override;

    // Plays "show" from its start and sets the text.
    void SetContent(const std::string& content);
    // Animation-event hook: hides the toast.
    void AutoDisable();
};
