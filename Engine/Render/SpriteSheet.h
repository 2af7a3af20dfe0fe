#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Render/Sprite.h"

namespace Engine {

// One PNG and a JSON of named rectangles beside it:
// {"pixelsPerUnit": 100, "sprites": [{"name": "a", "x": 0, "y": 0, "w": 16, "h": 16,
//   "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
// Rectangles are in pixels with y measured from the top of the image, as drawing tools show them.
class SpriteSheet {
public:
    // Parses the JSON against an already decoded texture; false (and logged) on malformed JSON.
    bool Load(std::shared_ptr<Texture2D> texture, std::string_view json);
    // Reads "<path>.png" and "<path>.json".
    static std::shared_ptr<SpriteSheet> LoadFromFiles(const std::string& pathWithoutExtension);

    std::shared_ptr<Sprite> Get(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& sprites() const { return sprites_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture2D> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

} // namespace Engine
