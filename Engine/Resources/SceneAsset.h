#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Render/Color.h"

namespace Engine {

class GameObject;

// A scene file read from "Scenes/<name>.json": its root objects, kept as templates that a load
// instantiates.
class SceneAsset {
public:
    std::string name;
    std::vector<std::shared_ptr<GameObject>> roots;
    // The ambient light the scene asks for; a scene without one gets the default.
    std::optional<Color> ambientLight;
};

} // namespace Engine
