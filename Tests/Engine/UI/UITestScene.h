/*
 * Gives UI tests a known starting state and short ways to build canvases, rectangles and images
 * and to feed them touches. The state lives in engine-wide singletons, so a test keeps one UIScene
 * alive for its whole body and the static helpers act on that shared state. Touch only queues an
 * event; Pump then applies it and dispatches it.
 */
#pragma once
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace EngineTest {

// A fresh scene on a 1000x2000 screen with helpers that build UI objects.
class UIScene {
public:
    // SetSize has to follow Screen::Reset, or the reset would undo it.
    UIScene() {
        Engine::Runtime::Get().Reset();
        Engine::Screen::Reset();
        Engine::Screen::SetSize(1000, 2000);
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
    }
    // Resets the shared state again, so a screen size or safe area set by one test does not reach
    // the next.
    ~UIScene() {
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        Engine::Runtime::Get().Reset();
        Engine::Screen::Reset();
    }
    static Engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = Engine::GameObject::Create(name);
        auto* c = go->AddComponent<Engine::Canvas>();
        c->sortingOrder = sortingOrder;
        // Laid out at once, so the canvas has its size before children are added.
        Engine::UISystem::UpdateLayout();
        return c;
    }
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent, glm::vec2 anchorMin,
                                           glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        auto* go = Engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        // Set last, so no other setter can disturb it. No layout runs here; callers run
        // UpdateLayout before reading world corners.
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static Engine::Image* MakeImage(const std::string& name, Engine::Transform* parent, glm::vec2 center, glm::vec2 size) {
        // Zero anchors measure center from the parent's lower left corner: center (100, 50) with
        // size (40, 20) covers (80, 40) to (120, 60).
        auto* rt = MakeRect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        return rt->gameObject()->AddComponent<Engine::Image>();
    }
    // A rectangle's world corners as a Rect (screen pixels on an overlay canvas).
    static Engine::Rect WorldRect(const Engine::RectTransform* rt) {
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal opposites, which is enough for an unrotated rectangle.
        return Engine::Rect::MinMax(glm::vec2(c[0]), glm::vec2(c[2]));
    }
    static void Touch(Engine::InputEvent::Kind kind, int id, glm::vec2 p) {
        Engine::InputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = p;
        Engine::Input::QueueEvent(e);
    }
    // One input step of a frame: apply queued events, lay out, dispatch pointer events.
    static void Pump() {
        Engine::Input::Update();
        Engine::EventSystem::Process();
    }
};

} // namespace EngineTest
