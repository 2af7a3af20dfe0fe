#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

class Scene;

// A named node of the scene tree with a tag, a layer, its own active flag, one Transform and
// components. Templates are owned by the resource cache and never run.
//
// Ownership of the tree, one rule: an object belongs to the node above it, its parent or (a
// root) its scene, exactly as it owns its components; whoever takes an object out of the tree
// takes it over as a `std::unique_ptr` (`TakeOwnership`), and every game object is freed
// through one. Transforms only link the nodes.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active root of the active scene (or a child of `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A root that belongs to no scene and never runs: the tree of a template.
    static std::shared_ptr<GameObject> CreateTemplate(std::string name = "GameObject");
    // Hands over an object that its owner has just let go of (detached from its parent or
    // taken out of its scene).
    static std::unique_ptr<GameObject> TakeOwnership(GameObject* detached) { return std::unique_ptr<GameObject>(detached); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs parent-first, deactivation children-first; safe inside any callback.
    void SetActive(bool active);
    // Grows by one at every change of activeInHierarchy: a record that kept the value it saw
    // knows the object has left (or left and come back from a pool) since.
    uint32_t activationSerial() const { return activationSerial_; }
    bool isTemplate() const { return template_; }

    Transform* transform() const { return transform_; }
    // The scene of the root (null for templates).
    Scene* scene() const;

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every object has one Transform");
        if (!AcceptsComponent()) return nullptr;
        T* c = new T();
        Attach(c, [] { return static_cast<Component*>(new T()); });
        return c;
    }
    // Adds a component made by a factory (the registry's way).
    Component* AddComponent(Component::Factory factory);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Self first, then the subtree depth-first. Inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !QueryActive()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parentObject()) {
            if (!includeInactive && !go->QueryActive()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->parentObject()) {
            if (!includeInactive && !go->QueryActive()) continue;
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    int ComponentIndex(const Component* c) const;

    // Every root of the loaded scenes: the active scene's, then those kept across loads.
    static std::vector<GameObject*> AllRoots();
    // The first component of the type on an active object of the loaded scenes (depth-first).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* root : AllRoots()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : AllRoots()) root->CollectInChildren<T>(out, includeInactive);
        return out;
    }

    // First active object with that name in any loaded scene ("a/b" walks a path from a root).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    // Refuses (logged) a component for an object that is gone or going, or off the main thread.
    bool AcceptsComponent() const;
    friend class Object;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Runtime;
    friend class LifeCycle;
    friend class ObjectCloner;

    explicit GameObject(std::string name);
    GameObject* parentObject() const;
    // Templates never run: their own flags stand for activity in queries.
    bool QueryActive() const { return template_ ? activeSelf_ : activeInHierarchy_; }
    void Attach(Component* c, Component::Factory factory);
    void RemoveComponent(Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !QueryActive()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    uint32_t activationSerial_ = 0;
    bool template_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // roots only
    std::vector<std::unique_ptr<Component>> components_;
};

// --- Component forwards ---
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class T>
    requires(!std::is_same_v<T, GameObject>)
T* Object::Instantiate(const T* original, Transform* parent) {
    if (!original) return nullptr;
    const GameObject* src = original->gameObject();
    const int index = src->ComponentIndex(original);
    GameObject* clone = Instantiate(src, parent, false);
    if (!clone || index < 0 || index >= static_cast<int>(clone->components().size())) return nullptr;
    return dynamic_cast<T*>(clone->components()[index].get());
}

} // namespace Engine
