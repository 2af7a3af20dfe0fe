/*
 * Counts down a liana tile's life once it burns or is poisoned, then detaches it, lets the liana
 * check what remains and returns the tile to the pool. Enabling resets the state, since pooled
 * tiles are reused.
 */
#include "MainGame/Scripts/DotElement/TilePlantElement.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace {
// The renderer of the tile itself or of its first child that has one.
Engine::SpriteRenderer* RendererOf(const Engine::Component* c) {
    if (auto* r = c->GetComponent<Engine::SpriteRenderer>()) return r;
    for (Engine::Transform* child : c->transform()->children()) {
        if (auto* r = child->GetComponent<Engine::SpriteRenderer>()) return r;
    }
    return nullptr;
}
} // namespace

void TilePlantElement::VisitFields(Engine::FieldVisitor& v) {
    v.Field("lifeTime", lifeTime);
    v.Field("colorDefault", colorDefault);
    v.Field("colorPoison", colorPoison);
}

void TilePlantElement::OnEnable() {
    if (auto* r = RendererOf(this)) r->SetColor(colorDefault);
    isFiring = false;
    isPoison = false;
    // The default lifetime gives 2 to 2.5 seconds. Fire and poison share this one countdown, so
    // suffering both neither restarts nor speeds it up.
    cntlifeTime = lifeTime + Engine::Random::Range(0.0f, 0.5f);
}

void TilePlantElement::OnDisable() { parenLiana = nullptr; }

void TilePlantElement::SetPoison() {
    if (isPoison) return;
    isPoison = true;
    if (auto* r = RendererOf(this)) r->SetColor(colorPoison);
}

void TilePlantElement::Update() {
    if (!isFiring && !isPoison) return;
    cntlifeTime -= static_cast<float>(Engine::Time::deltaTime());
    if (cntlifeTime < 0) {
        // The pointer is copied first because OnDisable clears the field. Detaching comes before
        // the check so that this tile no longer counts among those under the liana.
        LianaElement* liana = parenLiana;
        transform()->SetParent(nullptr);
        if (liana) liana->CheckClearRoot();
        // The check can remove the whole liana, so a tile already inactive is not despawned a
        // second time.
        if (gameObject()->activeSelf()) SimplePool::Despawn(gameObject());
        return;
    }
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    // The draw is made per frame: at 60 frames a second, 3 in 100 means about 1.8 fires a second.
    if (isFiring && mgr && Engine::Random::Range(0, 100) < 3) {
        const glm::vec3 p = transform()->position();
        mgr->SpawnElement(DotElementType::Fire, glm::vec2(p.x, p.y) + Engine::Random::InsideUnitCircle() * 0.1f,
                          glm::quat(1, 0, 0, 0), false);
    }
}
