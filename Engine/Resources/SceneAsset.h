#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A scene file read from "Scenes/<name>.json": its root objects, kept as templates that a load
// instantiates.
class SceneAsset {
public:
    std::string name;
    std::vector<std::shared_ptr<GameObject>> roots;
};

} // namespace Engine
