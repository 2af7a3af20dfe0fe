#pragma once
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "MainGame/Scripts/Extensions/VectorExtension.h"

namespace Engine {
class Transform;
}

namespace OrvFramework {

// Per-component changes of a transform; NaN (VectorExtension::Keep) keeps a component.
class TransformExtension {
public:
    static constexpr float Keep = VectorExtension::Keep;

    static void ChangePosition(Engine::Transform* origin, float newX, float newY, float newZ = Keep);
    static void ChangeLocalPosition(Engine::Transform* origin, float newX, float newY, float newZ = Keep);
    static void ChangeEulerAngle(Engine::Transform* origin, float newX, float newY, float newZ = Keep);
    static void ChangeLocalEulerAngle(Engine::Transform* origin, float newX, float newY, float newZ = Keep);
    static void ChangeLocalScale(Engine::Transform* origin, float newX, float newY, float newZ = Keep);
    // Sets the local scale so that the world scale becomes the given one.
    static void ChangeWorldScale(Engine::Transform* origin, float newX, float newY, float newZ = Keep);

    static Engine::Transform* FindTransformRecursive(const Engine::Transform* origin, std::string_view objectname);
    static Engine::Transform* FindParentRecursive(const Engine::Transform* origin, std::string_view objectname);

    // The right (X) or forward (Y) axis toward a point of the XY plane.
    static void LookAtPivotX(Engine::Transform* origin, const glm::vec2& target);
    static void LookAtPivotY(Engine::Transform* origin, const glm::vec2& target);
    // The right, up or forward axis toward another transform.
    static void LookAtPivotX(Engine::Transform* origin, const Engine::Transform* target);
    static void LookAtPivotY(Engine::Transform* origin, const Engine::Transform* target);
    static void LookAtPivotZ(Engine::Transform* origin, const Engine::Transform* target);

    // Adds the action to the click listeners of the button on the child named `btName`; false
    // when there is no such child or it has no button.
    static bool AddOnClickEventToButton(Engine::Transform* origin, std::string_view btName,
                                        std::function<void()> _onclickEvent);

    // Destroys every child object.
    static void ClearChilds(Engine::Transform* origin);
};

} // namespace OrvFramework
