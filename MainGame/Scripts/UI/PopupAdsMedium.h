#pragma once
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

// An MREC in the middle of the screen on a panel, closable after a 3-second countdown in game
// time.
class PopupAdsMedium : public BaseUI {
public:
    static constexpr int kCountdownSeconds = 3;

    Engine::Image* imgPanel = nullptr;
    Engine::Text* txt_coolDown = nullptr;
    Engine::Button* bt_close = nullptr;
    int countdown = 0;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnEnable() override;

    // The panel behind the MREC, from the screen and the popup's own rectangle.
    struct PanelLayout {
        glm::vec2 anchoredPosition;
        glm::vec2 size;
    };
    static PanelLayout ComputePanel(glm::vec2 popupSize, float screenWidth, float screenHeight, float dpi,
                                    float safeY, float safeHeight);
    // Two comma-separated integers, or nothing.
    static std::optional<glm::vec2> ParseFixedSize(std::string_view text);

private:
    void SizePanel();
    Engine::Routine ieCountdown();
};
