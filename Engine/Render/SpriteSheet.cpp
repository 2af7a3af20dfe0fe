/*
 * Cuts one texture into named sprites listed in a JSON sheet. LoadFromFiles reads an image and a
 * sheet that share a base path, then passes both to Load, which builds the sprites. Get finds them
 * by name. Each sprite shares ownership of the texture, so it can outlive the sheet.
 */
#include "Engine/Render/SpriteSheet.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Engine/Core/Debug.h"

namespace Engine {

bool SpriteSheet::Load(std::shared_ptr<Texture2D> texture, std::string_view json) {
    texture_ = std::move(texture);
    sprites_.clear();
    if (!texture_) return false;
    try {
        auto doc = nlohmann::json::parse(json);
        const float ppu = doc.value("pixelsPerUnit", 100.0f);
        for (const auto& s : doc.at("sprites")) {
            const std::string name = s.at("name").get<std::string>();
            const float w = s.at("w").get<float>(), h = s.at("h").get<float>();
            const float x = s.at("x").get<float>();
            const float yTop = s.at("y").get<float>();
            // The sheet measures y down from the top, while the rectangle counts up from the
            // bottom: in a 256-pixel-high texture, y 0 with height 64 becomes 192.
            Rect r(x, texture_->height() - yTop - h, w, h);
            glm::vec2 pivot{0.5f, 0.5f};
            if (s.contains("pivot")) pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
            glm::vec4 border{0, 0, 0, 0};
            if (s.contains("border")) {
                for (int i = 0; i < 4; ++i) border[i] = s["border"][i].get<float>();
            }
            // A sprite's own scale wins over the sheet's, which is 100 when absent.
            auto sprite = std::make_shared<Sprite>(texture_, r, pivot, s.value("pixelsPerUnit", ppu), border);
            sprite->name = name;
            // A repeated name replaces the earlier sprite.
            sprites_[name] = std::move(sprite);
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("SpriteSheet: bad sheet: ") + e.what());
        // A bad entry rejects the whole sheet, so sprites read before it are dropped as well.
        sprites_.clear();
        return false;
    }
    return true;
}

std::shared_ptr<SpriteSheet> SpriteSheet::LoadFromFiles(const std::string& path) {
    auto tex = Texture2D::LoadFromFile(path + ".png");
    if (!tex) return nullptr;
    std::ifstream in(path + ".json");
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    auto sheet = std::make_shared<SpriteSheet>();
    if (!sheet->Load(std::move(tex), ss.str())) return nullptr;
    return sheet;
}

std::shared_ptr<Sprite> SpriteSheet::Get(std::string_view name) const {
    auto it = sprites_.find(name);
    // An unknown name gives null without a log message.
    return it == sprites_.end() ? nullptr : it->second;
}

} // namespace Engine
