#pragma once
#include <functional>
#include <string>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Text;
}

// A yes/no with a message; OK runs the opener's action and offers an interstitial.
class PopupChangeWeapon : public BaseUI {
public:
    Engine::Text* txt_content = nullptr;
    std::function<void()> callbackButtonOk;

    void Awake() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetContentPopup(const std::string& content, std::function<void()> callbackok);
};
