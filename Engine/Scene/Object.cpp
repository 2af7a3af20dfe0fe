/*
 * Gives each object an id and a shared life token, and carries out destruction. Destroy queues the
 * work with the runtime, while DestroyImmediate runs the callbacks, unlinks the object from its
 * owner and then frees or retires it. Templates are refused by both.
 */
#include "Engine/Scene/Object.h"

#include "Engine/Core/Check.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {
namespace {
uint64_t g_nextId = 1;

// Handles of the subtree report it gone before its memory is freed.
void MarkGone(GameObject* go) {
    go->lifeToken()->alive = false;
    for (const auto& c : go->components()) c->lifeToken()->alive = false;
    for (Transform* t : go->transform()->children()) MarkGone(t->gameObject());
}
} // namespace

// The token is allocated apart from the object, so its holders can still read it after the object
// is freed.
Object::Object() : life_(std::make_shared<detail::LifeToken>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, double delaySeconds) {
    if (!obj || !obj->life_->alive) return;
    GAME_CHECK(Runtime::OnMainThread(), "Destroy: called off the main thread");
    // Checked at the call, so a template never enters the queue.
    if (auto* go = dynamic_cast<GameObject*>(obj); go && go->isTemplate()) {
        Debug::LogError("Destroy: '" + go->name() + "' is a template; it belongs to the resource cache");
        return;
    }
    Runtime::Get().QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->life_->alive) return;
    GAME_CHECK(Runtime::OnMainThread(), "DestroyImmediate: called off the main thread");
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->isTemplate()) {
            Debug::LogError("DestroyImmediate: '" + go->name() + "' is a template; it belongs to the resource cache");
            return;
        }
        ObjectRef<GameObject> ref(go);
        LifeCycle::RunDestroySteps(go);
        // A callback may have destroyed the object through a nested call, leaving nothing to
        // unlink.
        if (!ref.IsAlive()) return;
        // The parent or scene must let go before ownership is taken, or the object would have two
        // owners.
        if (Transform* p = go->transform()->parent()) {
            p->DetachChild(go->transform());
        } else if (go->scene_) {
            go->scene_->RemoveRoot(go);
        }
        std::unique_ptr<GameObject> owned = GameObject::TakeOwnership(go);
        // With freeing deferred, the whole subtree is marked gone while its memory lives on;
        // otherwise owned frees it on return.
        if (Runtime::Get().mustDeferFree()) {
            MarkGone(go);
            Runtime::Get().Retire(std::move(owned));
        }
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) return;
    // The GameObject keeps a raw pointer to its Transform, so it cannot be removed alone.
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroy: a Transform goes only with its GameObject");
        return;
    }
    c->gameObject()->RemoveComponent(c);
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go || go->isTemplate()) return;
    // The whole tree moves, because only a root belongs to a scene; passing a child takes its
    // ancestors along.
    SceneManager::MoveToPersistent(go->transform()->root()->gameObject());
}

} // namespace Engine
