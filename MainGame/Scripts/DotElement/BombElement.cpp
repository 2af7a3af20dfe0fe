/*
 * Runs a bomb from spawn to blast. Enabling starts both the spin and a fuse coroutine, and when
 * the fuse ends Explode takes the bomb out, handles the bodies within the blast radius and throws
 * the sparks. The fuse ends with the object: OnDisable stops it, so a bomb removed early does not
 * go off.
 */
#include "MainGame/Scripts/DotElement/BombElement.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/TreeElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"

void BombElement::OnEnable() {
    BaseDotElement::OnEnable();
    StartCoroutine(ieCheckInGround());
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) {
        const int speed = Engine::Random::Range(200, 300);
        body->SetAngularVelocity(Spin(speed, Engine::Random::Range(0, 100)));
        body->SetVelocity({0, 0});
    }
}

void BombElement::OnDisable() {
    BaseDotElement::OnDisable();
    StopAllCoroutines();
}

Engine::Routine BombElement::ieCheckInGround() {
    co_await Engine::WaitForSeconds{Engine::Random::Range(3.0f, 5.0f)};
    Explode();
}

void BombElement::Explode() {
    const glm::vec3 p = transform()->position();
    const glm::vec2 at{p.x, p.y};
    // The bomb leaves before the query, with its position already read, so the activeInHierarchy
    // test below passes over it and it is not despawned twice.
    DespawnThis();
    Engine::Physics2D::OverlapCircleAll(at, kBlastRadius, LayermaskMgr::maskElement(), hits_);
    for (const Engine::Collider2DRef& hit : hits_) {
        Engine::GameObject* go = hit.gameObject();
        // The walls come from no pool; a body already removed by this blast is skipped.
        if (!go || !go->activeInHierarchy() || go->CompareTag(Tags::Tag_Boundary)) continue;
        if (go->CompareTag(Tags::ElementTag_tree)) {
            if (auto* tree = go->GetComponent<TreeElement>()) tree->StartFiring();
        } else {
            Despawn(go);
        }
    }
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    if (!mgr) return;
    for (int i = 0; i < kSparks; ++i) {
        // Twenty sparks 18 degrees apart close the circle: spark 0 points at 0 degrees, spark 19
        // at 342.
        mgr->SpawnElement(DotElementType::Spark, at, glm::angleAxis(glm::radians(18.0f * float(i)), glm::vec3(0, 0, 1)), false);
    }
}
