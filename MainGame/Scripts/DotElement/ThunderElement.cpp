/*
 * Picks a random bolt picture on each enable and sets a touched liana tile on fire. Other targets
 * answer a bolt in their own contact handlers, as TreeElement does.
 */
#include "MainGame/Scripts/DotElement/ThunderElement.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"

void ThunderElement::OnEnable() {
    BaseDotElement::OnEnable();
    const SpriteMgr* sprites = GameMgr::instance ? GameMgr::instance->spriteMgr : nullptr;
    auto* renderer = GetComponentInChildren<Engine::SpriteRenderer>(true);
    // If a piece is missing, the bolt keeps the picture it has.
    if (!sprites || !renderer || sprites->spriteThunders.empty()) return;
    const int i = Engine::Random::Range(0, static_cast<int>(sprites->spriteThunders.size()));
    renderer->sprite = sprites->spriteThunders[size_t(i)].sprite;
}

void ThunderElement::OnContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (!other->CompareTag(Tags::ElementTag_Liana)) return;
    // The game object leads to the liana, while the collider tells which of its parts was hit.
    if (auto* liana = other->GetComponent<LianaElement>()) liana->SetTileFiring(collision.collider);
}
