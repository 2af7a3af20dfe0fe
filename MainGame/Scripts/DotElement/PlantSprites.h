#pragma once
#include <string_view>

namespace Engine {
class SpriteRenderer;
class Transform;
}

// The pictures plants draw from the sprite holder, and the children they find by name.
class PlantSprites {
public:
    enum class List { Grass, Flowers, BodyFlowers };

    // A direct child by name, or null.
    static Engine::Transform* DirectChild(const Engine::Transform* parent, std::string_view name);
    // The renderer of the direct child "sprite" gets a picture of the list drawn uniformly.
    static void Dress(const Engine::Transform* plant, List list);
    static void Dress(Engine::SpriteRenderer* renderer, List list);
};
