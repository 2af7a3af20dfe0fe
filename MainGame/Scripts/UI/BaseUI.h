#pragma once
#include <string_view>

#include <glm/vec2.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Button;
class RectTransform;
class Transform;
} // namespace Engine

// The base of every screen and popup. Its creation step runs LoadPrefab, GetAllComponents,
// SetUIEvents and AddDelegateEvent in this order; screens are pooled, so set-up that must run on
// every show belongs in OnEnable.
class BaseUI : public Engine::Behaviour {
public:
    static constexpr float kReferenceCanvasHeight = 2500.0f;

    Engine::RectTransform* rectContent = nullptr;
    float heightPopup = 0;
    float roofAnchorPosY = 0;
    float canvasHeight = kReferenceCanvasHeight;
    Engine::RectTransform* rectHeader = nullptr;
    Engine::RectTransform* rectFooter = nullptr;
    glm::vec2 def_AnchorPos_Footer{0, 0};

    void Awake() override;
    void OnDestroy() override;

    virtual void LoadPrefab() {}
    // Finds "content", "floor"/"roof", "header" and "footer"; a "floor" without a "roof" throws.
    virtual void GetAllComponents();
    virtual void SetUIEvents() {}
    virtual void ButtonOnclickDefaultEvent() {}
    virtual void AddDelegateEvent() {}
    virtual void RemoveDelegateEvent() {}
    virtual void MoveUpContent() {}
    // Lifts the footer above the banner while a banner can show; else puts it back.
    virtual void AlignFooterWithBanner();

    // The footer offset above the banner, in canvas units.
    static float FooterLift(float bannerHeightPixels, float safeAreaBottomPixels, float screenHeightPixels);

protected:
    // A part of the screen by child name (direct children first, then depth first).
    Engine::Transform* FindPart(std::string_view name) const;
    template <class T>
    T* FindPart(std::string_view name) const;
    // The button named `name`; a missing one throws, naming the screen and the child.
    Engine::Button* RequireButton(std::string_view name) const;
    // Returns this screen to the pool.
    void Close();
};

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

template <class T>
T* BaseUI::FindPart(std::string_view name) const {
    Engine::Transform* t = FindPart(name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
