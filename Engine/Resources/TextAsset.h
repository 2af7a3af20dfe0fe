#pragma once
#include <string>

namespace Engine {

// A text resource (".txt", ".json", ".csv", ".xml", ".bytes"): its name (file name without
// extension) and its whole content.
class TextAsset {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}
    std::string name;
    std::string text;
    const std::string& bytes() const { return text; }
};

} // namespace Engine
