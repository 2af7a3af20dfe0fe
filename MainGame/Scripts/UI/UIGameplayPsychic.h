#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainGame/Scripts/DotElement/DotElementType.h"
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Animator;
class AnimatorController;
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

// The life box's screen: the strip of element buttons with the eraser and clear buttons, the
// pause button, the floor anchor that fixes the bottom of the box, and the toast.
class UIGameplayPsychic : public BaseUI {
public:
    struct ElementButton {
        DotElementType kind;
        const char* childName;
    };
    // The 26 element buttons in strip order.
    static const std::vector<ElementButton>& ButtonTable();
    // The strip's width for `n` element buttons.
    static float StripWidth(int n, float spacing);

    std::map<DotElementType, Engine::Button*> dictButtonElement;
    Engine::Button* bt_eraser = nullptr;
    Engine::Button* bt_clear = nullptr;
    Engine::Button* bt_pause = nullptr;
    Engine::GameObject* go_toast = nullptr;
    Engine::Text* txt_toast = nullptr;
    Engine::Animator* animator_toast = nullptr;
    Engine::RectTransform* rectFloorPoint = nullptr;
    float spacing_item = 195;
    std::shared_ptr<Engine::AnimatorController> toastController;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void GetAllComponents() override;
    void SetUIEvents() override;

    void ShowToast(const std::string& _content);
    void OnElementButton(DotElementType kind);
    void OnEraserButton();
    bool IsMarked(DotElementType kind) const;
    bool IsEraserMarked() const;

private:
    Engine::GameObject* Mark(Engine::Button* button) const;
    void ClearMarks();
    void SelectUnlocked(DotElementType kind);
};
