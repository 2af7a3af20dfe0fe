#pragma once
#include <glm/vec2.hpp>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Text;
} // namespace Engine

// "Save To Slot {0}?" over the save-and-load popup when the chosen slot already holds a save.
class PopupConfirmSave : public BaseUI {
public:
    int slotSelected = 0;
    Engine::Text* txt_title = nullptr;

    void Awake() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetContent(int _slot);
    void SetContentToPos(glm::vec2 _newAnchorPos);
    void OnClickConfirm();
};
