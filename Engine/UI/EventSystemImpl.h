/*
 * Template bodies that deliver UI events by handler interface, which dynamic_cast looks for among
 * an object's components. A dispatch climbs from the given object to the nearest one with a usable
 * handler, then calls the usable handlers on that object alone. A component that is a Behaviour
 * counts only while it is active and enabled.
 */
#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/EventSystem.h"

namespace Engine {

template <class Handler, class F>
bool EventSystem::Execute(GameObject* go, F call) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    // Copy: a handler may add or remove components.
    std::vector<Handler*> handlers;
    for (const auto& c : go->components()) {
        auto* h = dynamic_cast<Handler*>(c.get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        handlers.push_back(h);
    }
    for (Handler* h : handlers) {
        call(*h);
        any = true;
    }
    return any;
}

template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    // Starts at go itself and stops at the root; a null go skips the loop and yields null.
    for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        for (const auto& c : g->components()) {
            if (!dynamic_cast<Handler*>(c.get())) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            return g;
        }
    }
    return nullptr;
}

template <class Handler, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F call) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, call);
    return target;
}

} // namespace Engine
