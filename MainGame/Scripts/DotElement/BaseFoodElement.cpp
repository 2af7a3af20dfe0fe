/*
 * Puts the food's transform on the manager's pet food list one second after enabling; disabling
 * takes it off and stops an entry that is still pending.
 */
#include "MainGame/Scripts/DotElement/BaseFoodElement.h"

#include <algorithm>

#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void BaseFoodElement::OnEnable() {
    BaseDotElement::OnEnable();
    StartCoroutine(ieDelayAction(1.0f, [this] {
        if (PsychicDustMgr* mgr = PsychicDustMgr::instance) mgr->listPetFoods.push_back(transform());
    }));
}

void BaseFoodElement::OnDisable() {
    BaseDotElement::OnDisable();
    StopAllCoroutines();
    if (PsychicDustMgr* mgr = PsychicDustMgr::instance) std::erase(mgr->listPetFoods, transform());
}
