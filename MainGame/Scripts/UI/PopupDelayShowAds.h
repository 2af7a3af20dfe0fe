#pragma once
#include <string>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Text;
}

// The ad break's notice: a short wait in game time, then an MREC popup or an interstitial.
class PopupDelayShowAds : public BaseUI {
public:
    static constexpr float kWaitSeconds = 1.5f;

    Engine::Text* txt_content = nullptr;

    void GetAllComponents() override;
    void OnEnable() override;

    void SetContent(const std::string& content);

private:
    Engine::Routine ieShowAds();
};
