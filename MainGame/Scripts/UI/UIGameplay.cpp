#include "MainGame/Scripts/UI/UIGameplay.h"

void UIGameplay::RegisterType() {}
void UIGameplay::Awake() { BaseUI::Awake(); }
void UIGameplay::OnEnable() {}
void UIGameplay::Start() {}
void UIGameplay::VisitFields(Engine::FieldVisitor& v) { BaseUI::VisitFields(v); }
void UIGameplay::GetAllComponents() {}
void UIGameplay::SetUIEvents() {}
void UIGameplay::ResetUI() {}
