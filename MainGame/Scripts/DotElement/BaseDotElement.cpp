/*
 * Keeps the manager's live counters in step with each body's enabling and disabling, and applies
 * the contact rules that depend on the body's own kind. A collision enters through
 * OnCollisionEnter2D, which drops pairs with an inactive side and hands the rest to the virtual
 * OnContact; by default that ends in BaseContact and its switch on elementType. Reactions remove
 * bodies through Despawn and add new ones through PsychicDustMgr. Subclasses that override
 * OnEnable or OnDisable must call the base versions, or the counts and the clear-all subscription
 * fall out of step.
 */
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/DotElementCounter.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

using D = DotElementType;

namespace {

Engine::Event<>* DespawnAllEvent() {
    GameMgr* game = GameMgr::instance;
    return game && game->gameEvents ? &game->gameEvents->onDespawnAllElement : nullptr;
}

LianaElement* LianaOf(Engine::GameObject* other) {
    return other->CompareTag(Tags::ElementTag_Liana) ? other->GetComponent<LianaElement>() : nullptr;
}

glm::vec2 PositionOf(const Engine::Component* c) {
    const glm::vec3 p = c->transform()->position();
    return {p.x, p.y};
}

} // namespace

void BaseDotElement::VisitFields(Engine::FieldVisitor& v) {
    v.Enum("elementType", elementType, EnumTable<DotElementType>::Entries());
}

// The counter is picked from elementType at the moment of the call, so the kind must stay the same
// between OnEnable and OnDisable; otherwise one counter gains a body that another one loses.
void BaseDotElement::Count(int delta) const {
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    if (!mgr) return;
    switch (DotElementCounter::CounterOf(elementType)) {
    case DotElementCounter::Counter::Dot: mgr->cnt_dot_element += delta; break;
    case DotElementCounter::Counter::Human: mgr->cnt_human_element += delta; break;
    case DotElementCounter::Counter::Spark: mgr->cnt_spark_element += delta; break;
    case DotElementCounter::Counter::PerKind: mgr->dictCountElement.at(DotElementCounter::KeyOf(elementType)) += delta; break;
    case DotElementCounter::Counter::None: break;
    }
}

void BaseDotElement::OnEnable() {
    if (Engine::Event<>* e = DespawnAllEvent()) {
        e->Add(this, &BaseDotElement::DespawnThis);
        // Remembered so that OnDisable removes the handler only if it was added; the event may not
        // have existed at enabling.
        subscribed_ = true;
    }
    Count(+1);
}

void BaseDotElement::OnDisable() {
    if (subscribed_) {
        if (Engine::Event<>* e = DespawnAllEvent()) e->Remove(this, &BaseDotElement::DespawnThis);
        subscribed_ = false;
    }
    Count(-1);
}

void BaseDotElement::Despawn(Engine::GameObject* obj) {
    if (obj && obj->activeInHierarchy()) SimplePool::Despawn(obj);
}

void BaseDotElement::DespawnThis() { Despawn(gameObject()); }

Engine::Routine BaseDotElement::ieDelayDespawn(float time) {
    co_await Engine::WaitForSeconds{time};
    DespawnThis();
}

Engine::Routine BaseDotElement::ieDelayAction(float time, std::function<void()> action) {
    co_await Engine::WaitForSeconds{time};
    if (action) action();
}

void BaseDotElement::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    // Either side may have been removed by an earlier reaction of the same dispatch: a drop
    // that is already gone is never drunk or counted twice.
    if (!gameObject()->activeInHierarchy() || !collision.gameObject || !collision.gameObject->activeInHierarchy()) return;
    OnContact(collision);
}

void BaseDotElement::OnContact(const Engine::Collision2D& collision) { BaseContact(collision); }

void BaseDotElement::BaseContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    switch (elementType) {
    case D::Water:
        if (other->CompareTag(Tags::ElementTag_Fire)) {
            // The position is read while the water is still in place, since the vapor has to
            // appear there after the despawn.
            const glm::vec2 at = PositionOf(this);
            Despawn(other);
            DespawnThis();
            // Read after both despawns: the water itself no longer counts.
            if (mgr && mgr->cnt_dot_element < GameConfig::LIMIT_DOT_ELEMENT) {
                mgr->SpawnElement(D::Vapor, at, glm::quat(1, 0, 0, 0), true);
            }
        }
        break;
    case D::GunPowder: {
        const bool fire = other->CompareTag(Tags::ElementTag_Fire);
        if (!fire && !other->CompareTag(Tags::ElementTag_Thunder)) break;
        const glm::vec2 at = PositionOf(this);
        // The powder leaves first, so a further contact in the same dispatch finds it inactive and
        // cannot set it off twice. Fire is used up with it, while thunder stays.
        DespawnThis();
        if (fire) Despawn(other);
        if (!mgr) break;
        const int s = mgr->cnt_spark_element;
        if (s >= GameConfig::LIMIT_SPARK_ELEMENT) break;
        // Integer division thins the burst by one spark for every ten already alive: s = 0 gives
        // 12 sparks 30 degrees apart, s = 35 gives 12 - 3 = 9 sparks 40 degrees apart.
        const int n = 12 - s / 10;
        for (int i = 0; i < n; ++i) {
            const float degrees = 360.0f / float(n) * float(i);
            mgr->SpawnElement(D::Spark, at, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)), false);
        }
        break;
    }
    case D::Fire:
        // The collider is passed on because it tells the liana which of its tiles was touched.
        if (LianaElement* liana = LianaOf(other)) liana->SetTileFiring(collision.collider);
        break;
    case D::Acid:
        if (LianaElement* liana = LianaOf(other)) {
            liana->DissolveTile(collision.collider);
        } else if (other->CompareTag(Tags::ElementTag_ash)) {
            Despawn(other);
        }
        break;
    case D::Toxic:
        if (LianaElement* liana = LianaOf(other)) liana->SetTilePoison(collision.collider);
        break;
    default:
        // Stone, ash and vapor are passive.
        break;
    }
}
