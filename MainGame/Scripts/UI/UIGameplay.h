#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Animator;
class AnimatorController;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

// The sandbox screen: the strip of element buttons, the tool buttons, the sliding tool panel
// and the toast.
class UIGameplay : public BaseUI {
public:
    static constexpr float kSlideDistance = 500.0f;
    static constexpr float kSlideSeconds = 0.3f;

    struct ElementButton {
        ElementType kind;
        const char* childName;
    };
    // The 51 element buttons in strip order.
    static const std::vector<ElementButton>& ButtonTable();
    static void RegisterType();

    std::map<ElementType, Engine::Button*> dictButtonElement;
    std::vector<ElementType> ListPumpElements;
    Engine::Button* bt_clear = nullptr;
    Engine::Button* bt_eraser = nullptr;
    Engine::Button* bt_pause = nullptr;
    Engine::Button* bt_pump = nullptr;
    Engine::Button* bt_saveload = nullptr;
    Engine::Button* bt_setting = nullptr;
    Engine::Button* bt_hide = nullptr;
    Engine::Button* bt_show = nullptr;
    Engine::GameObject* obj_pump_off = nullptr;
    Engine::RectTransform* rectTool = nullptr;
    Engine::RectTransform* rectScrollView = nullptr;
    Engine::RectTransform* rectContentElement = nullptr;
    Engine::RectTransform* parentElement = nullptr;
    Engine::GameObject* go_toast = nullptr;
    Engine::Text* txt_toast = nullptr;
    Engine::Animator* animator_toast = nullptr;
    // The toast's animation, given to its animator when the screen is made.
    std::shared_ptr<Engine::AnimatorController> toastController;
    float hideTool_anchorPosX = 0, showTool_anchorPosX = 0;
    float hideScrollview_anchorPosX = 0, showScrollview_anchorPosX = 0;
    float def_posY_Tool = 0;
    float minXScrollView = 0, maxXScrollView = 0;
    float posXPointerDownContent = 0, startPosXTool = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    void GetAllComponents() override;
    void SetUIEvents() override;

    void ResetUI();
    void ShowToast(const std::string& _content);
    // h = banner × 2520 / screen height + 33 + safe-area bottom × 2520 / screen height.
    static float ControlsHeight(float bannerHeight, float safeBottom, float screenHeight);
    void ResizeRangeGameplay(float bannerHeight);

    void OnElementButton(ElementType kind);
    void OnEraserButton();
    void OnPumpButton();
    void ShowTool();
    void HideTool();
    void BeginDragScrollview();
    void DragScrollview();

    // The selection mark of a kind's button, and its other parts (tests and the screenshot).
    bool IsMarked(ElementType kind) const;
    bool IsPumpIconShown(ElementType kind) const;
    bool IsBadgeShown(ElementType kind) const;
    bool IsEraserMarked() const;

private:
    Engine::GameObject* ButtonPart(ElementType kind, const char* part) const;
    Engine::GameObject* EraserMark() const;
    void SelectUnlocked(ElementType kind);
    void MarkOnly(ElementType kind);
    void RecomputeScrollBounds();
    bool measured_ = false;
};
