/*
 * Finds a plant's picture child by name and gives its renderer a random sprite from one of the
 * shared lists. The plant overload only locates the renderer and hands over to the renderer
 * overload, which does the drawing of lots.
 */
#include "MainGame/Scripts/DotElement/PlantSprites.h"

#include "Engine/Core/Random.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"

Engine::Transform* PlantSprites::DirectChild(const Engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (Engine::Transform* child : parent->children()) {
        // Only direct children are compared, and the first match wins when names repeat.
        if (child->gameObject()->name() == name) return child;
    }
    return nullptr;
}

void PlantSprites::Dress(const Engine::Transform* plant, List list) {
    const Engine::Transform* sprite = DirectChild(plant, "sprite");
    if (sprite) Dress(sprite->GetComponent<Engine::SpriteRenderer>(), list);
}

void PlantSprites::Dress(Engine::SpriteRenderer* renderer, List list) {
    const SpriteMgr* sprites = GameMgr::instance ? GameMgr::instance->spriteMgr : nullptr;
    if (!renderer || !sprites) return;
    // A value other than Grass or Flowers ends up at the body flowers, so a new list kind needs
    // its own case here.
    const std::vector<SpriteMgr::SpriteRef>& from = list == List::Grass     ? sprites->spriteGrassElements
                                                   : list == List::Flowers ? sprites->spriteFlowers
                                                                           : sprites->spriteBodyFlowers;
    // An empty list has no valid index; the renderer keeps its present picture.
    if (from.empty()) return;
    renderer->sprite = from[size_t(Engine::Random::Range(0, int(from.size())))].sprite;
}
