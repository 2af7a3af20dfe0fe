/*
 * Counts a jittered timer down in game time and, once it drops below zero, removes the cloud,
 * leaving water at the same spot if the element count is under the limit. OnEnable rearms the
 * timer, so each activation waits afresh.
 */
#include "MainGame/Scripts/DotElement/VaporElement.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void VaporElement::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("timeCondense", timeCondense);
}

void VaporElement::Awake() { m_rigibody2d = GetComponent<Engine::Rigidbody2D>(); }

void VaporElement::OnEnable() {
    BaseDotElement::OnEnable();
    // With the default 6 the wait is about 4 to 8 s, so clouds enabled together condense at
    // different moments. A timeCondense below 2 can start negative and condense on the first
    // Update.
    cntTimeCondense = timeCondense + Engine::Random::Range(-2.0f, 2.0f);
}

void VaporElement::Update() {
    cntTimeCondense -= static_cast<float>(Engine::Time::deltaTime());
    if (cntTimeCondense >= 0) return;
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    // The vapor itself still counts here.
    if (mgr && mgr->cnt_dot_element < GameConfig::LIMIT_DOT_ELEMENT) {
        const glm::vec3 p = transform()->position();
        mgr->SpawnElement(DotElementType::Water, {p.x, p.y}, glm::quat(1, 0, 0, 0), true);
    }
    // Runs whether or not water was spawned: in a full box the vapor is simply lost.
    DespawnThis();
}
