#pragma once
#include <string>
#include <vector>

#include "Engine/Scene/Object.h"

namespace Engine {

class FieldVisitor;
class GameObject;
class Transform;

// Something attached to a GameObject. Passive by itself (Transform, data holders); Behaviour adds
// the life-cycle steps.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // The serialised settings: templates read them, Instantiate copies them. Override and visit
    // every setting once, in a fixed order; the default has none.
    virtual void VisitFields(FieldVisitor& visitor);

    // Makes a fresh component of the same dynamic type (set by AddComponent and the registry).
    using Factory = Component* (*)();
    Factory factory() const { return factory_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    Factory factory_ = nullptr;
};

} // namespace Engine
