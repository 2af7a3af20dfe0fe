/*
 * Keeps instances of templates for reuse, in one pool per template address. Spawn makes sure the
 * pool exists, then reactivates a waiting instance or copies the template; each copy carries a
 * PoolMember that leads Despawn back to the right pool. Since those members hold plain pointers, a
 * pool whose template has died is moved to the retired list and stays allocated.
 */
#include "MainGame/Scripts/Utils/SimplePool.h"

#include <stdexcept>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Scene/GameObject.h"

using Engine::GameObject;

// Returns a reference to the pointer itself, so that Init can create the map on first use and
// ClearForTesting can set it back to null.
std::map<const GameObject*, std::unique_ptr<SimplePool::Pool>>*& SimplePool::pools() {
    static std::map<const GameObject*, std::unique_ptr<Pool>>* map = nullptr;
    return map;
}

std::vector<std::unique_ptr<SimplePool::Pool>>& SimplePool::retired() {
    static std::vector<std::unique_ptr<Pool>> list;
    return list;
}

SimplePool::Pool::Pool(const GameObject* prefab_, int initialQty)
    : prefab(prefab_), prefabRef(const_cast<GameObject*>(prefab_)) {
    inactive.reserve(size_t(initialQty > 0 ? initialQty : 0));
}

GameObject* SimplePool::Pool::Spawn(const glm::vec3& pos, const glm::quat& rot) {
    GameObject* obj = nullptr;
    // Pops until a live instance turns up and copies the template once the stack is empty, so dead
    // entries cost only another round.
    while (!obj) {
        if (inactive.empty()) {
            obj = Engine::Object::Instantiate(prefab, pos, rot);
            if (!obj) throw std::runtime_error("SimplePool: the template could not be copied");
            obj->SetName(prefab->name() + " (" + std::to_string(nextId++) + ")");
            obj->AddComponent<PoolMember>()->myPool = this;
        } else {
            Engine::ObjectRef<GameObject> top = inactive.back();
            inactive.pop_back();
            // An instance destroyed while it waited is dropped.
            if (!top.IsAlive() || top->IsDestroying()) continue;
            obj = top.Get();
            if (auto* member = obj->GetComponent<PoolMember>()) member->inPool = false;
        }
    }
    lastObjectActive = obj;
    // The pose is set before activation, so a reused object does not become active at its old
    // place.
    obj->transform()->SetPositionAndRotation(pos, rot);
    obj->SetActive(true);
    return obj;
}

void SimplePool::Pool::Despawn(GameObject* obj) {
    obj->SetActive(false);
    auto* member = obj->GetComponent<PoolMember>();
    // A forced return of an object already on the stack would hand it out twice later.
    if (!member || !member->inPool) {
        inactive.emplace_back(obj);
        if (member) member->inPool = true;
    }
    lastObjectActive.Reset();
}

void SimplePool::Init(const GameObject* prefab, int qty) {
    if (!pools()) pools() = new std::map<const GameObject*, std::unique_ptr<Pool>>();
    if (!prefab) return;
    // A new key gets an empty slot, which is filled below. For a live template the existing pool
    // is kept and qty has no effect.
    auto& slot = (*pools())[prefab];
    if (slot && slot->prefabRef.IsAlive()) return;
    // The instances of a gone template keep their pool, so it is retired rather than freed.
    if (slot) retired().push_back(std::move(slot));
    slot = std::make_unique<Pool>(prefab, qty);
}

GameObject* SimplePool::Spawn(const GameObject* prefab, const glm::vec3& pos, const glm::quat& rot) {
    if (!prefab) throw std::invalid_argument("SimplePool::Spawn: no template");
    Init(prefab, DEFAULT_POOL_SIZE);
    return pools()->at(prefab)->Spawn(pos, rot);
}

void SimplePool::Despawn(GameObject* obj, bool _forceDespawn) {
    if (!obj) throw std::invalid_argument("SimplePool::Despawn: no object");
    auto* member = obj->GetComponent<PoolMember>();
    if (!member || !member->myPool) {
        Engine::Debug::Log("Object '" + obj->name() + "' wasn't spawned from a pool. Destroying it instead.");
        Engine::Object::Destroy(obj);
        return;
    }
    if (!obj->activeSelf() && !_forceDespawn) return;
    member->myPool->Despawn(obj);
}

GameObject* SimplePool::GetLastActiveobj(const GameObject* prefab) {
    Pool* pool = FindPool(prefab);
    return pool ? pool->GetLastObjActive() : nullptr;
}

// All instances are taken out before any is returned; returning each at once would hand the same
// one out again. With an empty stack and qty 3 this leaves three waiting; with two already
// waiting, only one is created.
void SimplePool::Preload(const GameObject* prefab, int qty) {
    Init(prefab, qty);
    std::vector<GameObject*> objects;
    objects.reserve(size_t(qty > 0 ? qty : 0));
    for (int i = 0; i < qty; ++i) objects.push_back(Spawn(prefab, glm::vec3(0), glm::quat(1, 0, 0, 0)));
    for (GameObject* obj : objects) Despawn(obj, false);
}

SimplePool::Pool* SimplePool::FindPool(const GameObject* prefab) {
    if (!pools() || !prefab) return nullptr;
    const auto it = pools()->find(prefab);
    // The address alone is not enough: the entry of a dead template counts as not found until Init
    // replaces it.
    if (it == pools()->end() || !it->second->prefabRef.IsAlive()) return nullptr;
    return it->second.get();
}

void SimplePool::ClearForTesting() {
    retired().clear();
    delete pools();
    pools() = nullptr;
}
