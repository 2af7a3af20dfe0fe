/*
 * Shows a pooled text message: the label is filled on demand, and the object returns to its pool
 * when despawned.
 */
#include "MainGame/Scripts/UI/PopupText.h"

#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

void PopupText::GetAllComponents() {
    BaseUI::GetAllComponents();
    txt_content = FindPart<Engine::Text>("txt_content");
}

void PopupText::SetContent(const std::string& content) {
    if (txt_content) txt_content->SetText(content);
}

void PopupText::Despawn() { SimplePool::Despawn(gameObject(), false); }
