#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
class Sprite;
}

// The 2-D physics demo: builds a walled box around its object and drops a handful of circles
// where the player taps inside it. Shapes are drawn with the shape sprites when they load.
class Physics2DSampleBox final : public Engine::Behaviour {
public:
    glm::vec2 inner{2.2f, 4.4f};
    float wall = 0.15f;
    int circlesPerTap = 20;
    float radius = 0.05f;
    Engine::Color circleColor{0.95f, 0.55f, 0.16f, 1};
    Engine::Color wallColor{0.78f, 0.78f, 0.82f, 1};

    void Awake() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    int dropped() const { return dropped_; }
    // Drops circles around a world point (clamped into the box), as a tap does.
    void DropAt(glm::vec2 point);

    // Registers the 2-D physics components and this demo with the template registry.
    static void RegisterTypes();

private:
    void Show(Engine::GameObject* go, const std::shared_ptr<Engine::Sprite>& sprite, glm::vec2 size, const Engine::Color& color);
    std::shared_ptr<Engine::Sprite> circle_, square_;
    int dropped_ = 0;
};
