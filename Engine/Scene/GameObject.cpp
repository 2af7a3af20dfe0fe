/*
 * Keeps each object's effective active state in step with its own flag and its parent's, and runs
 * the behaviour callbacks that follow from a change. Creation, SetActive and attachment feed this
 * machinery: Refresh compares the wanted state with the current one and starts an activation or
 * deactivation walk. Callbacks may change the tree, so the walks hold ObjectRefs and test liveness
 * and flags again after each step. Removal runs the closing callbacks before a component leaves
 * its owner, and the searches at the end skip inactive subtrees.
 */
#include "Engine/Scene/GameObject.h"

#include "Engine/Core/Check.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LifeCycle.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

// ---------------------------------------------------------------- life cycle walks


const char* LifeCycle::TypeName(const std::type_info& type) {
    // The map's elements stay put when it grows, so a returned pointer remains valid after later
    // insertions.
    static std::unordered_map<const std::type_info*, std::string> names;
    auto it = names.find(&type);
    if (it != names.end()) return it->second.c_str();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so free releases it; on failure the pointer
    // is null, which free accepts, and the raw name is used.
    std::free(demangled);
    return names.emplace(&type, std::move(name)).first->second.c_str();
}

// Exceptions stop here, so one failing callback does not end the walk that called it; the flags
// set by the caller stay as they are.
void LifeCycle::Invoke(Behaviour* b, void (Behaviour::*step)(), const char* stepName) {
    Runtime::CallbackScope scope;
    try {
        (b->*step)();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(stepName) + " of " + TypeName(typeid(*b)) + " on '" + b->name() +
                        "' failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(stepName) + " of " + TypeName(typeid(*b)) + " on '" + b->name() +
                        "' failed");
    }
}

void LifeCycle::Enable(Behaviour* b) {
    // Set before the callback, so an OnEnable that deactivates its own object is still matched by
    // an OnDisable.
    b->enabledState_ = true;
    Runtime::Get().OnEnabled(b);
    Invoke(b, &Behaviour::OnEnable, "OnEnable");
}

void LifeCycle::Disable(Behaviour* b) {
    // Cleared first, so a nested deactivation from OnDisable does not run the callback a second
    // time.
    b->enabledState_ = false;
    Runtime::Get().OnDisabled(b);
    Invoke(b, &Behaviour::OnDisable, "OnDisable");
}

bool LifeCycle::ShouldBeActive(const GameObject* go) {
    if (!go->activeSelf() || go->isTemplate()) return false;
    // Reads the parent's effective flag rather than climbing to the root, so a parent must be
    // updated before its children are tested.
    const Transform* p = go->transform()->parent();
    return p == nullptr || p->gameObject()->activeInHierarchy();
}

// Tells whether slot i still holds c after a callback may have added or removed components; only
// the address is compared, c is not read.
static bool Holds(const GameObject* go, size_t i, const Component* c) {
    return i < go->components().size() && go->components()[i].get() == c;
}

void LifeCycle::ActivateComponents(GameObject* go, const ObjectRef<GameObject>& self) {
    // Walks by index and reads the size each time, because a callback may add components and
    // reallocate the vector.
    for (size_t i = 0; i < go->components().size(); ++i) {
        if (!self.IsAlive() || !go->activeInHierarchy()) return;
        auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
        if (!b) continue;
        if (!b->awoken_) {
            // Marked before the call, so a nested activation started from Awake cannot run it
            // twice.
            b->awoken_ = true;
            Invoke(b, &Behaviour::Awake, "Awake");
            if (!self.IsAlive() || !go->activeInHierarchy() || !Holds(go, i, b)) continue;
        }
        // A behaviour with enabled_ off still gets Awake but no OnEnable. The second test skips
        // one that a nested walk has already enabled.
        if (b->enabled_ && !b->enabledState_) Enable(b);
    }
}

void LifeCycle::Activate(GameObject* go) {
    // The flag goes up before components and children are visited, since ShouldBeActive reads it
    // for each child.
    go->activeInHierarchy_ = true;
    ++go->activationSerial_;
    ObjectRef<GameObject> self(go);
    ActivateComponents(go, self);
    if (!self.IsAlive() || !go->activeInHierarchy()) return;
    // The children are copied as references because callbacks may reparent or destroy them while
    // the loop runs.
    std::vector<ObjectRef<GameObject>> kids;
    kids.reserve(go->transform()->children().size());
    for (Transform* t : go->transform()->children()) kids.emplace_back(t->gameObject());
    for (auto& kid : kids) {
        if (!self.IsAlive() || !go->activeInHierarchy()) return;
        GameObject* k = kid.Get();
        // A child that died or moved to another parent since the copy is left out of this walk.
        if (!k || k->transform()->parent() != go->transform()) continue;
        if (!k->activeInHierarchy() && ShouldBeActive(k)) Activate(k);
    }
}

// Clears the flags of the subtree top-down, listing the objects children first.
void LifeCycle::CollectDeactivation(GameObject* go, std::vector<ObjectRef<GameObject>>& order) {
    // All flags fall before the first OnDisable runs, so each callback already sees the whole
    // subtree inactive.
    go->activeInHierarchy_ = false;
    ++go->activationSerial_;
    for (Transform* t : go->transform()->children()) {
        // An inactive child has an inactive subtree, so there is nothing to disable below it.
        if (t->gameObject()->activeInHierarchy()) CollectDeactivation(t->gameObject(), order);
    }
    order.emplace_back(go);
}

void LifeCycle::DisableComponents(GameObject* go) {
    for (size_t i = 0; i < go->components().size(); ++i) {
        if (go->activeInHierarchy()) return;  // reactivated by a callback
        auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
        if (b && b->enabledState_) Disable(b);
    }
    // The second pass takes in behaviours that were not enabled too, as their routines are bound
    // to the object's activity. It starts after the OnDisable calls of the first pass.
    for (size_t i = 0; i < go->components().size(); ++i) {
        if (go->activeInHierarchy()) return;
        if (auto* b = dynamic_cast<Behaviour*>(go->components()[i].get())) b->StopAllCoroutines();
    }
}

void LifeCycle::Deactivate(GameObject* go) {
    std::vector<ObjectRef<GameObject>> order;
    CollectDeactivation(go, order);
    for (auto& ref : order) {
        // An earlier callback may have freed or reactivated a listed object; both are skipped.
        if (GameObject* g = ref.Get(); g && !g->activeInHierarchy()) DisableComponents(g);
    }
}

// Unlike CollectDeactivation this includes inactive objects, whose behaviours may have been awake
// earlier and still need OnDestroy. A parent P with child C gives C, P.
static void CollectSubtree(GameObject* go, std::vector<ObjectRef<GameObject>>& order) {
    for (Transform* t : go->transform()->children()) CollectSubtree(t->gameObject(), order);
    order.emplace_back(go);
}

// Does nothing when the state already matches, so repeated calls are harmless.
void LifeCycle::Refresh(GameObject* go) {
    const bool want = ShouldBeActive(go);
    if (want && !go->activeInHierarchy()) {
        Activate(go);
    } else if (!want && go->activeInHierarchy()) {
        Deactivate(go);
    }
}

// Runs callbacks only; detaching and freeing the object remain the caller's job.
void LifeCycle::RunDestroySteps(GameObject* go) {
    if (go->activeInHierarchy()) Deactivate(go);
    std::vector<ObjectRef<GameObject>> order;
    CollectSubtree(go, order);
    for (auto& ref : order) {
        GameObject* g = ref.Get();
        if (!g) continue;
        g->destroying_ = true;
        for (size_t i = 0; i < g->components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components()[i].get());
            if (!b) continue;
            b->destroying_ = true;
            // Catches a behaviour that a callback enabled again after the deactivation above.
            if (b->enabledState_) Disable(b);
            // A behaviour that never woke gets no OnDestroy, and clearing the flag first keeps the
            // call to one.
            if (b->awoken_) {
                b->awoken_ = false;
                Invoke(b, &Behaviour::OnDestroy, "OnDestroy");
            }
        }
    }
}



// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The Transform takes slot 0 of components_, which owns it; transform_ is only a shortcut to
    // it.
    auto* t = new Transform();
    t->gameObject_ = this;
    transform_ = t;
    components_.emplace_back(t);
}

GameObject::~GameObject() {
    life_->alive = false;
    // The child list is copied and emptied and each parent link cut before a child is freed, so no
    // child reaches back into this half-destroyed parent. Components then go last to first,
    // leaving the Transform until the end.
    auto children = transform_->children_;
    transform_->children_.clear();
    for (Transform* c : children) {
        c->parent_ = nullptr;
        TakeOwnership(c->gameObject()).reset();
    }
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GAME_CHECK(Runtime::OnMainThread(), "GameObject::Create: '" + name + "' made off the main thread", nullptr);
    auto* go = new GameObject(std::move(name));
    if (parent) {
        // A child of a template becomes a template too, which keeps Refresh from activating it.
        go->template_ = parent->gameObject()->template_;
        parent->AttachChild(go->transform_, -1);
    } else {
        SceneManager::GetActiveScene()->AddRoot(go);
    }
    // Only the Transform exists yet, so no behaviour callback runs here; this raises the flag that
    // makes Attach wake later components at once.
    LifeCycle::Refresh(go);
    return go;
}

std::shared_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    auto* go = new GameObject(std::move(name));
    go->template_ = true;
    return std::shared_ptr<GameObject>(go);
}

void GameObject::SetLayer(int layer) {
    // The limit matches LayerMask's 32 bits: 31 is the top bit, while 32 is logged and the old
    // layer stays.
    if (layer < 0 || layer > 31) {
        Debug::LogError("SetLayer: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    GAME_CHECK(Runtime::OnMainThread(), "SetActive: '" + name_ + "' is changed off the main thread");
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes; the callbacks wait until the parent is
    // activated.
    LifeCycle::Refresh(this);
}

Scene* GameObject::scene() const {
    // Only roots carry scene_, so the answer comes from the top of the tree.
    const GameObject* r = transform_->root()->gameObject();
    return r->scene_;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

// Object::Instantiate uses this position to pick the matching component in a clone.
int GameObject::ComponentIndex(const Component* c) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i].get() == c) return static_cast<int>(i);
    }
    return -1;
}

bool GameObject::AcceptsComponent() const {
    GAME_CHECK(Runtime::OnMainThread(), "AddComponent: '" + name_ + "' is changed off the main thread", false);
    GAME_CHECK(life_->alive && !IsDestroying(), "AddComponent: '" + name_ + "' is destroyed", false);
    return true;
}

Component* GameObject::AddComponent(Component::Factory factory) {
    if (!factory || !AcceptsComponent()) return nullptr;
    Component* c = factory();
    Attach(c, factory);
    return c;
}

void GameObject::Attach(Component* c, Component::Factory factory) {
    // The owner link must be in place before Awake, which may ask for the object or its other
    // components.
    c->gameObject_ = this;
    c->factory_ = factory;
    components_.emplace_back(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    // On an inactive object Awake waits for the first activation walk.
    if (!b || !activeInHierarchy_) return;
    ObjectRef<Behaviour> ref(b);
    b->awoken_ = true;
    LifeCycle::Invoke(b, &Behaviour::Awake, "Awake");
    // Awake may have destroyed the component, so the reference is tested before b is read.
    if (ref.IsAlive() && activeInHierarchy_ && b->enabled_ && !b->enabledState_) LifeCycle::Enable(b);
}

void GameObject::RemoveComponent(Component* c) {
    ObjectRef<Component> ref(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->destroying_ = true;
        if (b->enabledState_) LifeCycle::Disable(b);
        if (ref.IsAlive() && b->awoken_) {
            b->awoken_ = false;
            LifeCycle::Invoke(b, &Behaviour::OnDestroy, "OnDestroy");
        }
    }
    // A callback may already have removed this component through a nested call; the liveness test
    // and the search below both end the work then.
    if (!ref.IsAlive()) return;
    auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    // When freeing must wait, the token is cleared now so handles report the component gone, and
    // the runtime takes the memory. Otherwise it is freed on return.
    if (Runtime::Get().mustDeferFree()) {
        owned->lifeToken()->alive = false;
        Runtime::Get().Retire(std::move(owned));
    }
}

namespace {

// Depth-first, parent before children; an inactive object hides its whole subtree.
GameObject* FindIn(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* t : go->transform()->children()) {
        if (GameObject* f = FindIn(t->gameObject(), name)) return f;
    }
    return nullptr;
}

template <class F>
void ForEachActive(GameObject* go, F&& f) {
    // The child lists are walked live, so f must not change the tree.
    if (!go->activeInHierarchy()) return;
    f(go);
    for (Transform* t : go->transform()->children()) ForEachActive(t->gameObject(), f);
}

template <class F>
void ForEachScene(F&& f) {
    // The active scene comes first, so its objects win in the searches that return one result.
    f(SceneManager::GetActiveScene());
    f(SceneManager::GetPersistentScene());
}

} // namespace

std::vector<GameObject*> GameObject::AllRoots() {
    std::vector<GameObject*> out = SceneManager::GetActiveScene()->GetRootGameObjects();
    const auto& kept = SceneManager::GetPersistentScene()->GetRootGameObjects();
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    // For "UI/Panel/Title" the slash is at 2: the root must be named "UI" and its Transform looks
    // up "Panel/Title". A name with a slash is thus always taken as a path.
    const size_t slash = name.find('/');
    ForEachScene([&](Scene* s) {
        for (GameObject* root : s->GetRootGameObjects()) {
            // Leaves only the lambda for this scene; the other scene's call returns at its first
            // root.
            if (found) return;
            if (slash == std::string_view::npos) {
                found = FindIn(root, name);
            } else if (root->name() == name.substr(0, slash) && root->activeInHierarchy()) {
                Transform* t = root->transform()->Find(name.substr(slash + 1));
                // An inactive target does not count, and the search goes on with the next root.
                if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            }
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachScene([&](Scene* s) {
        for (GameObject* root : s->GetRootGameObjects()) {
            ForEachActive(root, [&](GameObject* g) {
                // The walk still visits the rest, but the first match is kept.
                if (!found && g->CompareTag(tag)) found = g;
            });
        }
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachScene([&](Scene* s) {
        for (GameObject* root : s->GetRootGameObjects()) {
            ForEachActive(root, [&](GameObject* g) {
                if (g->CompareTag(tag)) out.push_back(g);
            });
        }
    });
    return out;
}

} // namespace Engine
