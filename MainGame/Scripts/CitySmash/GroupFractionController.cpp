/*
 * Holds a building piece together as one rigid body until damage passes its threshold, then frees
 * its children as separate fragments. Enabling the piece resets it and freezes it for a settling
 * time, after which it can be hit. Blasts, collisions and quakes all end in ImpactDamage, which
 * calls Break. A restart puts the recorded poses back and settles the piece anew. isBreaked is
 * true during settling as well as after a break, so it means "not standing as a whole" and not
 * just "destroyed".
 */
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/CityShell.h"
#include "MainGame/Scripts/CitySmash/FireEffectController.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace CitySmash {

namespace {

// Goes down depth first, parents before children. An inactive node is skipped with everything
// beneath it, so its pose is neither recorded nor restored.
void CollectActive(Engine::Transform* t, std::vector<Engine::Transform*>& out) {
    for (Engine::Transform* c : t->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        out.push_back(c);
        CollectActive(c, out);
    }
}

void EnableColliders(Engine::GameObject* go, bool on) {
    for (Engine::Collider* c : go->GetComponents<Engine::Collider>()) c->SetEnabled(on);
}

// A body already marked for destruction can still be found on its object; treating it as absent
// keeps callers from using it.
Engine::Rigidbody* LiveBody(const Engine::GameObject* go) {
    Engine::Rigidbody* body = go->GetComponent<Engine::Rigidbody>();
    return body && !body->IsDestroying() ? body : nullptr;
}

} // namespace

void GroupFractionController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("DamageBreakTower", DamageBreakTower);
    v.Field("isGround", isGround);
    v.Field("isTree", isTree);
}

Engine::Rigidbody* GroupFractionController::OwnBody() const { return LiveBody(gameObject()); }

void GroupFractionController::Awake() {
    trChilds.clear();
    // The piece itself is entry 0, so a restart restores its own pose along with those of its
    // parts.
    trChilds.push_back(transform());
    CollectActive(transform(), trChilds);
    ScanLocalTransformChild();
}

void GroupFractionController::OnEnable() {
    ResetState();
    if (GameEvents* events = CityShell::Events()) {
        events->onRestartCityDestroy.Add(this, &GroupFractionController::ResetGroup);
        events->onEarthQuake.Add(this, &GroupFractionController::OnEarthQuake);
    }
    ResetDefaultPos();
}

void GroupFractionController::OnDisable() {
    if (GameEvents* events = CityShell::Events()) {
        events->onRestartCityDestroy.Remove(this, &GroupFractionController::ResetGroup);
        events->onEarthQuake.Remove(this, &GroupFractionController::OnEarthQuake);
    }
    StopAllCoroutines();
    // Stopping the coroutine skips the line that clears this flag, so it is cleared by hand.
    settling_ = false;
}

void GroupFractionController::ScanLocalTransformChild() {
    defChildsLocalPos.resize(trChilds.size());
    defChildsLocalRot.resize(trChilds.size());
    for (size_t i = 0; i < trChilds.size(); ++i) {
        defChildsLocalPos[i] = trChilds[i]->localPosition();
        defChildsLocalRot[i] = trChilds[i]->localRotation();
    }
}

void GroupFractionController::ResetState() {
    // Makes OnCollisionEnter ignore contacts until ieSettle clears it.
    isBreaked = true;
    Engine::Rigidbody* body = OwnBody();
    // Break destroys the body, so a piece reset after a break needs a new one.
    if (!body) body = gameObject()->AddComponent<Engine::Rigidbody>();
    body->SetMass(kMass);
    body->SetIsKinematic(isGround);
    EnableColliders(gameObject(), true);
    for (Engine::Transform* child : transform()->children()) {
        // While the piece is whole its fragments neither move nor collide by themselves; only the
        // body and colliders of the piece count.
        if (Engine::Rigidbody* b = LiveBody(child->gameObject())) b->SetIsKinematic(true);
        EnableColliders(child->gameObject(), false);
    }
    cntDamage = 0;
    percentFiring = 0;
}

void GroupFractionController::ResetDefaultPos() {
    defaultPos = transform()->position();
    if (!gameObject()->activeInHierarchy()) return;
    // One settling second at a time: an earlier one would free the piece too soon.
    StopCoroutine(settle_);
    settle_ = StartCoroutine(ieSettle());
}

Engine::Routine GroupFractionController::ieSettle() {
    settling_ = true;
    // A break during the wait sets this, and the coroutine then leaves the piece broken instead of
    // declaring it whole.
    brokenWhileSettling_ = false;
    if (Engine::Rigidbody* body = OwnBody()) body->SetConstraints(Engine::FreezeAll);
    co_await Engine::WaitForSeconds{kSettleSeconds};
    settling_ = false;
    if (brokenWhileSettling_) co_return;
    // Frozen all along, so only code can have moved it: a loader that places a piece after
    // creating it. The rest pose and the restart pose are where it stands now.
    defaultPos = transform()->position();
    ScanLocalTransformChild();
    isBreaked = false;
    if (Engine::Rigidbody* body = OwnBody()) body->SetConstraints(Engine::RigidbodyConstraintsNone);
}

void GroupFractionController::ImpactDamage(float _damage) {
    // Compares one value and adds nothing up: damage equal to the threshold does not break the
    // piece.
    if (_damage > float(DamageBreakTower)) Break(false);
}

void GroupFractionController::ForceBreak() { Break(true); }

void GroupFractionController::AddDamage(float _damage) {
    // Adds up over calls: with a threshold of 100, hits of 60 and 50 make 110 and break the piece,
    // though neither would alone.
    cntDamage += _damage;
    ImpactDamage(cntDamage);
}

void GroupFractionController::Break(bool forced) {
    // The body leaves the world now, not at the frame's end: a reset later in the same frame
    // then gives the piece a fresh one.
    EnableColliders(gameObject(), false);
    if (Engine::Rigidbody* body = OwnBody()) Engine::Object::DestroyImmediate(body);
    for (Engine::Transform* child : transform()->children()) {
        Engine::GameObject* fragment = child->gameObject();
        // A fire hanging directly under the piece is no fragment and gets neither physics nor
        // another fire.
        if (fragment->GetComponent<FireEffectController>()) continue;
        Engine::Rigidbody* b = LiveBody(fragment);
        if (b) b->SetIsKinematic(false);
        EnableColliders(fragment, true);
        if (forced && b) {
            // On a forced break a draw under 20 locks the fragment's rotation, so some pieces drop
            // without tumbling.
            b->SetConstraints(CityDraws::Range(0, 100) < 20 ? Engine::FreezeRotation : Engine::RigidbodyConstraintsNone);
        }
        // With percentFiring at 9 a draw below 9 lights the fragment; at 0 no draw can, and ground
        // pieces never burn.
        if (!isGround && percentFiring > float(CityDraws::Range(0, 100))) UltilsFuntion::SpawnFireEffectInside(child);
    }
    isBreaked = true;
    if (settling_) brokenWhileSettling_ = true;
}

void GroupFractionController::ExplosionDamage(float _force, float _radius, const glm::vec3& _pos) {
    ImpactDamage(_force);
    // Read after the damage, which may just have broken the piece: a whole one is pushed as one
    // body, a broken one has the debris around the blast scattered.
    if (!isBreaked) {
        if (Engine::Rigidbody* body = OwnBody()) body->AddExplosionForce(_force, _pos, _radius, 1, Engine::ForceMode::Acceleration);
        return;
    }
    // One list shared by all pieces and kept between blasts to reuse its memory.
    static std::vector<Engine::ObjectRef<Engine::Collider>> found;
    Engine::Physics::OverlapSphere(_pos, _radius, found, LayermaskMgr::maskDebris());
    for (const auto& ref : found) {
        Engine::Collider* c = ref.Get();
        if (!c || !c->gameObject()->CompareTag("debris")) continue;
        if (Engine::Rigidbody* b = c->attachedRigidbody()) b->AddExplosionForce(_force, _pos, _radius, 0.5f, Engine::ForceMode::Force);
    }
}

void GroupFractionController::OnCollisionEnter(const Engine::Collision& collision) {
    if (isBreaked) return;
    const float moved = glm::length(transform()->position() - defaultPos);
    // Impact and distance from the rest position are added, so a piece already shoved away breaks
    // at a lighter knock. The sum is judged alone and does not enter cntDamage.
    ImpactDamage(kImpulseDamage * glm::length(collision.impulse) + kDisplacementDamage * moved);
}

void GroupFractionController::ResetGroup() {
    if (!gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    settling_ = false;
    ResetState();
    for (size_t i = 0; i < trChilds.size(); ++i) {
        Engine::Transform* node = trChilds[i];
        // Only fires come out; model parts and fragments stay where they belong.
        for (int k = node->childCount(); k-- > 0;) {
            if (auto* fire = node->GetChild(k)->gameObject()->GetComponent<FireEffectController>()) fire->ReturnToPool();
        }
        node->gameObject()->SetActive(true);
        node->SetLocalPosition(defChildsLocalPos[i]);
        node->SetLocalRotation(defChildsLocalRot[i]);
    }
    if (Engine::Rigidbody* body = OwnBody()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    // Comes last: the rest position is read from the pose just restored.
    ResetDefaultPos();
}

void GroupFractionController::OnEarthQuake(float richter) {
    if (!gameObject()->activeInHierarchy()) return;
    if (isBreaked) {
        for (Engine::Transform* child : transform()->children()) {
            if (Engine::Rigidbody* b = LiveBody(child->gameObject())) {
                // The quake's 25 gives strengths between 25 and 85 in a random direction for each
                // fragment.
                b->AddForce(CityDraws::InsideUnitSphere() * CityDraws::Range(richter, richter + 60), Engine::ForceMode::Acceleration);
            }
        }
        return;
    }
    // Adds up from one shock to the next, so a long quake wears down a piece that a single shock
    // leaves standing.
    cntDamage += float(CityDraws::Range(1, 60));
    ImpactDamage(cntDamage);
    // Looked up after the damage: if that broke the piece, its body is gone and the push is
    // skipped.
    if (Engine::Rigidbody* body = OwnBody()) {
        body->AddForce(CityDraws::InsideUnitSphere() * CityDraws::Range(richter, richter + 30), Engine::ForceMode::Acceleration);
    }
}

} // namespace CitySmash
