#include "MainGame/Scripts/DotElement/ThunderElement.h"

#include "Engine/Core/Random.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"

void ThunderElement::OnEnable() {
    BaseDotElement::OnEnable();
    const SpriteMgr* sprites = GameMgr::instance ? GameMgr::instance->spriteMgr : nullptr;
    auto* renderer = GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!sprites || !renderer || sprites->spriteThunders.empty()) return;
    const int i = Engine::Random::Range(0, static_cast<int>(sprites->spriteThunders.size()));
    renderer->sprite = sprites->spriteThunders[size_t(i)].sprite;
}

// Lianas catch fire from a bolt; they come with a later part of the box.
void ThunderElement::OnContact(const Engine::Collision2D& /*collision*/) {}
