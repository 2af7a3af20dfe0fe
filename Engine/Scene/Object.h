#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class GameObject;
class Transform;

namespace detail {
// Shared with every handle: cleared when the object is deleted.
struct LifeToken {
    bool alive = true;
};
} // namespace detail

// Base of scene objects and components: identity, liveness for handles, destruction, cloning.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t GetInstanceID() const { return id_; }
    // True once Destroy was called (the object is still there until the end of the frame).
    bool IsDestroying() const { return destroying_; }

    // Deferred to the end of the frame (or `delaySeconds` of game time later). A GameObject goes
    // with its children; a component alone.
    static void Destroy(Object* obj, double delaySeconds = 0);
    // At once, with the deactivation and destruction steps; handles report the object gone on
    // return. Inside a callback or routine its memory lives on to the end of the frame, so code
    // still running on it stays sound. Prefer Destroy inside callbacks.
    static void DestroyImmediate(Object* obj);
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // Clones a template or a live object. The clone keeps the source's own active flag; when it
    // ends up active, its creation and activation steps run inside the call.
    static GameObject* Instantiate(const GameObject* original);
    static GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const std::shared_ptr<GameObject>& original) { return Instantiate(original.get()); }
    static GameObject* Instantiate(const std::shared_ptr<GameObject>& original, Transform* parent,
                                   bool worldPositionStays = false) {
        return Instantiate(original.get(), parent, worldPositionStays);
    }
    static GameObject* Instantiate(const std::shared_ptr<GameObject>& original, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr) {
        return Instantiate(original.get(), position, rotation, parent);
    }
    // Clones the component's object and returns the clone's matching component.
    template <class T>
        requires(!std::is_same_v<T, GameObject>)
    static T* Instantiate(const T* original, Transform* parent = nullptr);

    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return life_; }

protected:
    Object();
    std::shared_ptr<detail::LifeToken> life_;

private:
    friend class GameObject;
    friend class Component;
    friend class Runtime;
    friend class LifeCycle;
    uint64_t id_;
    bool destroying_ = false;
};

// A weak handle: reports whether the object still exists (false after its deferred destruction).
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* obj) : ptr_(obj) {
        if (obj) life_ = static_cast<const Object*>(obj)->lifeToken();
    }
    bool IsAlive() const { return ptr_ && life_ && life_->alive; }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const ObjectRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::LifeToken> life_;
};

// True while the object exists: a deferred destruction ends it at the end of the frame, an
// immediate one at once.
template <class T>
bool IsAlive(const ObjectRef<T>& ref) {
    return ref.IsAlive();
}

} // namespace Engine
