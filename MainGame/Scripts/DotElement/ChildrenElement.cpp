/*
 * Times a child's growth and swaps the child for an adult. The handle corouGrowup is kept from
 * OnEnable so that poisoning can cancel the growth alone, while OnDisable stops every coroutine of
 * the child.
 */
#include "MainGame/Scripts/DotElement/ChildrenElement.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void ChildrenElement::VisitFields(Engine::FieldVisitor& v) {
    BaseHuman::VisitFields(v);
    v.Field("timeGrowUp", timeGrowUp);
    v.Field("deltaTimeGrowup", deltaTimeGrowup);
}

void ChildrenElement::OnEnable() {
    BaseHuman::OnEnable();
    corouGrowup = StartCoroutine(ieGrowUp());
}

void ChildrenElement::OnDisable() {
    BaseHuman::OnDisable();
    StopAllCoroutines();
    corouGrowup.Reset();
}

void ChildrenElement::SetToxicosis() {
    BaseHuman::SetToxicosis();
    StopCoroutine(corouGrowup);
}

Engine::Routine ChildrenElement::ieGrowUp() {
    // With the defaults of 30 and 5 the wait lies between 25 and 35 seconds.
    co_await Engine::WaitForSeconds{timeGrowUp + Engine::Random::Range(-deltaTimeGrowup, deltaTimeGrowup)};
    const DotElementType grown = Engine::Random::Range(0, 100) < 50 ? DotElementType::Female : DotElementType::Male;
    const glm::vec3 p = transform()->position();
    // The adult takes the child's place, read before the child despawns; without a manager the
    // child still goes, with no adult left behind.
    if (PsychicDustMgr* mgr = PsychicDustMgr::instance) mgr->SpawnElement(grown, {p.x, p.y}, glm::quat(1, 0, 0, 0), false);
    DespawnThis();
}
