#pragma once
#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/EventHandlers.h"

namespace Engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

// Moves its content with drags inside the viewport (itself unless set), keeps it inside the
// viewport (clamped or springing back) and lets it glide on after release, slowing by
// decelerationRate per second. Runs on real time so a paused game still scrolls.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    glm::vec2 velocity{0, 0};
    Event<glm::vec2> onValueChanged;

    bool dragging() const { return dragging_; }
    // 0..1 per axis: 0 = content at its left/bottom end.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    void StopMovement() { velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // Advances the glide and spring by dt seconds (LateUpdate uses real time).
    void Step(float dt);
    void VisitFields(FieldVisitor& v) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // How far the content lies outside the viewport (content units), per axis.
    glm::vec2 Offset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    glm::vec2 PointerLocal(glm::vec2 screen) const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0, 0}, contentStart_{0, 0}, prevPosition_{0, 0};
};

} // namespace Engine
