#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Component.h"

namespace Engine {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject relative to its parent, and its ordered
// children. Axes are left-handed (+x right, +y up, +z forward); Euler angles are in degrees and
// apply z, then x, then y.
class Transform final : public Component {
public:
    // --- Local pose ---
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // --- World pose ---
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The world scale, ignoring rotation-induced skew.
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;
    // Turns so that the axis points along the direction.
    void SetRight(const glm::vec3& dir);
    void SetUp(const glm::vec3& dir);
    void SetForward(const glm::vec3& dir);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Rotation and scale.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform* target, const glm::vec3& worldUp = {0, 1, 0});

    // --- Hierarchy ---
    Transform* parent() const { return parent_; }
    Transform* root() const;
    // keepWorldPose: the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();
    // By name: direct children first, then depth-first through each child. A path "a/b/c"
    // walks direct children at each step.
    Transform* Find(std::string_view name) const;

    // Grows whenever this transform's world pose may have changed: a write to it or to any
    // ancestor, or a change of parent. Physics and other caches keep the value they last saw.
    uint64_t changeCount() const;

    // Degrees in [0, 360) of a rotation, decomposed in z, x, y order.
    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat FromEuler(const glm::vec3& degrees);

private:
    friend class GameObject;
    friend class ObjectCloner;
    friend class Object;
    Transform() = default;
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);
    void Touch() { lastWrite_ = ++writeSerial_; }

    static inline uint64_t writeSerial_ = 0;
    uint64_t lastWrite_ = 0;

    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace Engine
