#pragma once
#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;
class Object;
class Transform;

// Copies object trees: names, tags, layers, own active flags, local poses, and every component
// with its serialised settings. References to objects and components inside the tree point into
// the copy; references outside it stay as they were.
class ObjectCloner {
public:
    using Map = std::unordered_map<const Object*, Object*>;
    // A detached, not yet activated copy (a template when asTemplate).
    static GameObject* CloneDetached(const GameObject* source, bool asTemplate, Map* map = nullptr);
    // Puts a detached copy under a parent (or at the root of the active scene) and activates it
    // when its flags say so.
    static void Place(GameObject* clone, Transform* parent);
    static void CopyFields(const Map& map);
    // Copies several trees as one (references between them point into the copies), puts them at
    // the root of the active scene, and only then activates them in order.
    static std::vector<GameObject*> CloneTogether(const std::vector<const GameObject*>& sources);

private:
    static GameObject* Build(const GameObject* src, bool asTemplate, Map& map);
};

} // namespace Engine
