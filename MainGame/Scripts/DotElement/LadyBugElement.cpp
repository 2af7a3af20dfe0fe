/*
 * Keeps a ladybug moving in random directions and counts down its life. While enabled it stands in
 * the manager's shared bug list.
 */
#include "MainGame/Scripts/DotElement/LadyBugElement.h"

#include <algorithm>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void LadyBugElement::Awake() { BaseAnimal::Awake(); }

void LadyBugElement::OnEnable() {
    BaseAnimal::OnEnable();
    StartCoroutine(ieMoveRandom());
    if (PsychicDustMgr* mgr = PsychicDustMgr::instance) mgr->listBugs.push_back(transform());
}

void LadyBugElement::OnDisable() {
    BaseAnimal::OnDisable();
    StopAllCoroutines();
    // The list holds bare transforms, so the bug must leave it here or it would stay listed after
    // it is gone.
    if (PsychicDustMgr* mgr = PsychicDustMgr::instance) std::erase(mgr->listBugs, transform());
}

void LadyBugElement::Update() {
    cntdown_lifetime -= float(Engine::Time::deltaTime());
    if (cntdown_lifetime < 0) DespawnThis();
}

Engine::Routine LadyBugElement::ieMoveRandom() {
    while (true) {
        const glm::vec2 d = DrawFreeDirection();
        Face(d.x > 0);
        SetVelocity(d * Engine::Random::Range(1.2f, 1.8f));
        // Each heading lasts 0.2 to 1 second before a new one is drawn.
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.2f, 1.0f)};
    }
}
