#pragma once
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A set of root objects loaded together. The runtime always has the active scene and the scene
// of objects kept across loads.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class ObjectCloner;
    friend class Object;
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string name_;
    std::vector<GameObject*> roots_;
};

} // namespace Engine
