#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class SceneAsset;

// Reads object templates and scenes from their JSON text (format: docs/TEMPLATES.md). A text
// that does not parse, or names a component or field that does not exist, is rejected with an
// error naming the file, the object and the field.
class TemplateReader {
public:
    struct Result {
        std::shared_ptr<GameObject> root;
        std::string error;  // empty on success
    };
    static Result Parse(std::string_view text, std::string_view fileName);

    struct SceneResult {
        std::shared_ptr<SceneAsset> scene;
        std::string error;
    };
    static SceneResult ParseScene(std::string_view text, std::string_view fileName);
};

} // namespace Engine
