#include "Engine/Scene/Scene.h"

#include <algorithm>

#include "Engine/Scene/GameObject.h"

namespace Engine {

Scene::~Scene() {
    // Normally emptied by the scene manager with the destruction steps; this only frees.
    auto roots = std::move(roots_);
    for (GameObject* go : roots) GameObject::TakeOwnership(go).reset();
}

void Scene::AddRoot(GameObject* go, int index) {
    go->scene_ = this;
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(go);
    } else {
        roots_.insert(roots_.begin() + index, go);
    }
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
    go->scene_ = nullptr;
}

} // namespace Engine
