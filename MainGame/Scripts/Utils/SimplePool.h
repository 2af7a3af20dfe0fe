#pragma once
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
}

// The process-wide object pool: one pool per template. Objects that come and go are handed out
// from it and returned to it instead of being created and destroyed each time.
class SimplePool {
public:
    // Initial capacity of a pool's stack of inactive instances, not a limit.
    static constexpr int DEFAULT_POOL_SIZE = 50;

    class Pool {
    public:
        Pool(const Engine::GameObject* prefab, int initialQty);

        // The running number of the next instance the pool creates.
        int nextId = 1;
        // Last-in-first-out stack of the pool's inactive instances.
        std::vector<Engine::ObjectRef<Engine::GameObject>> inactive;
        // The instance most recently handed out; cleared by every return to this pool.
        Engine::ObjectRef<Engine::GameObject> lastObjectActive;
        const Engine::GameObject* prefab;
        // Tells when the template is gone, so that a new template at the same address gets a
        // fresh pool instead of the old one's instances.
        Engine::ObjectRef<Engine::GameObject> prefabRef;

        Engine::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot);
        void Despawn(Engine::GameObject* obj);
        Engine::GameObject* GetLastObjActive() const { return lastObjectActive.Get(); }
    };

    // Marks an object as pooled and names its pool.
    class PoolMember : public Engine::Component {
    public:
        Pool* myPool = nullptr;
        // Whether the object lies on its pool's stack (so it is never pushed twice).
        bool inPool = false;
    };

    static void Init(const Engine::GameObject* prefab, int qty = DEFAULT_POOL_SIZE);
    static Engine::GameObject* Spawn(const Engine::GameObject* prefab, const glm::vec3& pos,
                                     const glm::quat& rot);
    static Engine::GameObject* Spawn(const std::shared_ptr<Engine::GameObject>& prefab,
                                     const glm::vec3& pos, const glm::quat& rot) {
        return Spawn(prefab.get(), pos, rot);
    }
    // Returns a pooled object; one from no pool is destroyed after a log line; an inactive one
    // is ignored unless forced.
    static void Despawn(Engine::GameObject* obj, bool _forceDespawn = false);
    // The instance last handed out by the template's pool; none after a return to that pool.
    static Engine::GameObject* GetLastActiveobj(const Engine::GameObject* prefab);
    static Engine::GameObject* GetLastActiveobj(const std::shared_ptr<Engine::GameObject>& prefab) {
        return GetLastActiveobj(prefab.get());
    }
    static void Preload(const Engine::GameObject* prefab, int qty);

    static Pool* FindPool(const Engine::GameObject* prefab);
    // Forgets every pool (tests, after the runtime has destroyed every object; the pools
    // otherwise live for the run).
    static void ClearForTesting();

private:
    static std::map<const Engine::GameObject*, std::unique_ptr<Pool>>*& pools();
    static std::vector<std::unique_ptr<Pool>>& retired();
};
