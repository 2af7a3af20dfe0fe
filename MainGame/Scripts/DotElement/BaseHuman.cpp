/*
 * Runs a human's two clocks, its limb motion and its reactions to contacts. Awake looks up the
 * parts of the template once, and OnEnable resets the state for each new life, since bodies are
 * pooled and used again. Update then counts down youth and lifetime, while OnContact may push the
 * body, poison it, burn it or start a birth. Poison links the two paths: it stops ageing and
 * births and shortens the lifetime that Update is counting down.
 */
#include "MainGame/Scripts/DotElement/BaseHuman.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

using D = DotElementType;

namespace {

const glm::quat kIdentity(1, 0, 0, 0);
constexpr float kLimbSpeed = 0.1f;     // units per second
constexpr float kLimbReach = 0.05f;

// Looks for the limb among the direct children only, the last match winning, then searches that
// limb at any depth for its chain end. A missing part is logged and gives null, which the limb
// methods skip.
Engine::Transform* LimbEnd(Engine::Transform* human, const char* limb) {
    Engine::Transform* t = nullptr;
    for (Engine::Transform* child : human->children()) {
        if (child->gameObject()->name() == limb) t = child;
    }
    Engine::Transform* end = t ? TransformUltil::FindTransformRecursive(t, "chainIK") : nullptr;
    if (!end) Engine::Debug::LogError(std::string("BaseHuman: the template has no \"") + limb + "\" with a \"chainIK\"");
    return end;
}

} // namespace

void BaseHuman::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("youngtime", youngtime);
    v.Field("lifeTime", lifeTime);
}

void BaseHuman::Awake() {
    trChainLeg1 = LimbEnd(transform(), "Leg1");
    trChainLeg2 = LimbEnd(transform(), "Leg2");
    trChainHand1 = LimbEnd(transform(), "Hand1");
    trChainHand2 = LimbEnd(transform(), "Hand2");
    m_rigibody = GetComponent<Engine::Rigidbody2D>();
    for (Engine::Transform* child : transform()->children()) {
        if (child->gameObject()->name() == "pointCenter") trPointCenter = child;
    }
    if (!trPointCenter) Engine::Debug::LogError("BaseHuman: the template has no \"pointCenter\"");
    Engine::Transform* effect = TransformUltil::FindTransformRecursive(transform(), "effectToxicosis");
    go_effect_toxicosis = effect ? effect->gameObject() : nullptr;
    if (!go_effect_toxicosis) Engine::Debug::LogError("BaseHuman: the template has no \"effectToxicosis\"");
}

void BaseHuman::OnEnable() {
    BaseDotElement::OnEnable();
    if (go_effect_toxicosis) go_effect_toxicosis->SetActive(false);
    // Needs the limb ends found in Awake; OnDisable has killed the tweens of the previous life, so
    // they are started anew here.
    RunAnim();
    isCollisionFemale = false;
    isToxicosis = false;
    cntYoungTime = youngtime;
    // The random extra keeps humans spawned together from dying together: a lifeTime of 120 starts
    // the clock between 120 and 123 seconds.
    cntdown_lifetime = lifeTime + Engine::Random::Range(0.0f, 3.0f);
}

void BaseHuman::OnDisable() {
    BaseDotElement::OnDisable();
    // A pooled human keeps no limbs moving.
    KillLimbTweens();
}

void BaseHuman::KillLimbTweens() {
    for (Engine::Transform* t : {trChainLeg1, trChainLeg2, trChainHand1, trChainHand2}) {
        if (t) Engine::Tweens::Kill(t);
    }
}

void BaseHuman::RunAnim() {
    KillLimbTweens();
    for (Engine::Transform* t : {trChainLeg1, trChainLeg2, trChainHand1, trChainHand2}) WobbleLimb(t);
}

// Moves one limb end to a random point and calls itself on arrival, so the motion goes on until
// KillLimbTweens. Each target is drawn around defChainPos, not around the current place, so the
// limb cannot drift away. Speed sets the duration: a move of 0.05 units at 0.1 units per second
// takes half a second.
void BaseHuman::WobbleLimb(Engine::Transform* limbEnd) {
    if (!limbEnd) return;
    const glm::vec2 d = Engine::Random::InsideUnitCircle() * kLimbReach;
    const glm::vec3 to(defChainPos.x + d.x, defChainPos.y + d.y, limbEnd->localPosition().z);
    Engine::Tweens::LocalMove(limbEnd, to, kLimbSpeed)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->OnComplete([this, limbEnd] { WobbleLimb(limbEnd); });
}

glm::vec2 BaseHuman::Position2D() const {
    const glm::vec3 p = transform()->position();
    return {p.x, p.y};
}

// The zero direction leaves both rays at their start, whatever their length, so this tests two
// points: 0.4 below the position and 0.3 above it.
bool BaseHuman::InWater() const {
    const glm::vec2 p = Position2D();
    const uint32_t water = LayermaskMgr::maskWater();
    return Engine::Physics2D::Raycast(p + glm::vec2(0, -0.4f), {0, 0}, 0.01f, water) ||
           Engine::Physics2D::Raycast(p + glm::vec2(0, 0.3f), {0, 0}, 0.6f, water);
}

void BaseHuman::Update() {
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    const float dt = float(Engine::Time::deltaTime());
    // Only healthy men and women age here; for a poisoned one the youth clock stands still and
    // only the lifetime runs.
    if (!isToxicosis && (elementType == D::Male || elementType == D::Female)) {
        cntYoungTime -= dt;
        if (cntYoungTime < 0) {
            if (mgr) mgr->SpawnElement(D::OldHuman, Position2D(), kIdentity, true);
            DespawnThis();
            // The body is already despawned, so the lifetime code below must not run on it.
            return;
        }
    }
    // At 60 frames a second, water takes a further 60 * 0.08 = 4.8 seconds of life per second on
    // top of this.
    cntdown_lifetime -= dt;
    // Per frame, so a human lying in water also drowns while the game time stands still.
    if (InWater()) cntdown_lifetime -= kWaterDrainPerFrame;
    if (cntdown_lifetime < 0) DespawnThis();  // no ash
}

void BaseHuman::OnContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (other->CompareTag(Tags::ElementTag_Water)) {
        Hop(collision, 30, 1.0f, 1.0f);
    } else if (other->CompareTag(Tags::ElementTag_Fire) || other->CompareTag(Tags::ElementTag_Acid) ||
               other->CompareTag(Tags::ElementTag_Thunder)) {
        PsychicDustMgr* mgr = PsychicDustMgr::instance;
        if (mgr && mgr->cnt_dot_element < GameConfig::LIMIT_DOT_ELEMENT) {
            mgr->SpawnElement(D::Ash, Position2D(), kIdentity, true);
        }
        // The human goes even when the element limit leaves no room for its ash.
        DespawnThis();
        return;
    } else if (other->CompareTag(Tags::ElementTag_Stone) || other->CompareTag(Tags::Tag_Boundary)) {
        Hop(collision, 50, 3.0f, 1.8f);
    } else if (other->CompareTag(Tags::ElementTag_Toxic) || other->CompareTag(Tags::ElementTag_Virus)) {
        // The drop or virus is used up even if this human is already poisoned and SetToxicosis
        // changes nothing.
        Despawn(other);
        SetToxicosis();
    }
    // Only the man's side reacts, so a pair that is told of the same contact on both sides has one
    // birth, not two.
    if (elementType == D::Male && other->CompareTag(Tags::ElementTag_female) && !isCollisionFemale && !isToxicosis &&
        other->activeInHierarchy()) {
        Birth(other);
    }
}

// Throws the body up at random when it is touched from below. The chance is a percentage: a draw
// of 0..99 passes for 30 if it is 0..29. A larger `up` makes the jump steeper, as x stays within
// -2..2, and it must be above zero so that the vector can always be normalized.
void BaseHuman::Hop(const Engine::Collision2D& collision, int chance, float up, float minSpeed) {
    if (!trPointCenter || collision.contactCount == 0) return;
    // A touch at or above the centre, such as a wall beside the head, gives no footing to jump
    // from.
    if (collision.GetContact(0).point.y >= trPointCenter->position().y) return;
    if (Engine::Random::Range(0, 100) >= chance) return;
    const float x = Engine::Random::Range(-2.0f, 2.0f);
    const float speed = Engine::Random::Range(minSpeed, 3.0f);
    if (m_rigibody) m_rigibody->SetVelocity(glm::normalize(glm::vec2(x, up)) * speed);
}

void BaseHuman::Birth(Engine::GameObject* woman) {
    // Set before anything is despawned, so this man cannot start a second birth; OnEnable clears
    // it for the next life.
    isCollisionFemale = true;
    const glm::vec2 at = Position2D();
    Despawn(woman);
    DespawnThis();
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    if (!mgr) return;
    mgr->SpawnElement(D::OldHuman, at, kIdentity, false);
    mgr->SpawnElement(D::OldHuman, at, kIdentity, false);
    mgr->SpawnElement(D::Children, at, kIdentity, false);
}

void BaseHuman::SetToxicosis() {
    if (isToxicosis) return;
    isToxicosis = true;
    if (go_effect_toxicosis) go_effect_toxicosis->SetActive(true);
    // Poison never lengthens a life: 40 seconds left becomes 1 to 2, but 2.5 seconds left stays
    // 2.5.
    if (cntdown_lifetime > 3.0f) cntdown_lifetime = Engine::Random::Range(1.0f, 2.0f);
}
