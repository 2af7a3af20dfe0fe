#pragma once
#include "Engine/Scene/Behaviour.h"
#include "MainGame/Scripts/Manager/CanvasType.h"

// Wires a mode screen's "bt_pause" to the pause popup.
class ModeScreenPauseButton : public Engine::Behaviour {
public:
    // The canvas the pause popup opens on.
    CanvasType popupCanvas = CanvasType::CanvasPopupGeneral;
    // Raise the pause event before opening (the sandbox pauses its board this way).
    bool raisePause = false;

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
