/*
 * Shows a line of text with an animation and deactivates its own object on request.
 */
#include "MainGame/Scripts/UI/PopupToastElement.h"

#include "Engine/Animation/Animator.h"
#include "Engine/UI/Text.h"

void PopupToastElement::GetAllComponents() {
    BaseUI::GetAllComponents();
    textContent = FindPart<Engine::Text>("txt_content");
    m_animator = GetComponent<Engine::Animator>();
}

void PopupToastElement::SetContent(const std::string& content) {
    // Starting at time 0 replays the whole animation, even for a toast still running.
    if (m_animator) m_animator->Play("show", 0, 0);
    if (textContent) textContent->SetText(content);
}

void PopupToastElement::AutoDisable() { gameObject()->SetActive(false); }
