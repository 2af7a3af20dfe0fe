#pragma once
#include <string>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Text;
}

// The short text message of PopupMgr::ShowPopupText.
class PopupText : public BaseUI {
public:
    Engine::Text* txt_content = nullptr;
    // Counts the showings of this instance, so that only the latest one's timer removes it.
    int showSerial = 0;

    void GetAllComponents() override;
    void SetContent(const std::string& content);
    // Animation-event hook: back to the pool.
    void Despawn();
};
