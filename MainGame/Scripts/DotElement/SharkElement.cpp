/*
 * Adds an attack animation and a choice of prey to the fish behaviour. Contacts still go through
 * the fish rules first; the attack follows from what was touched before those rules ran.
 */
#include "MainGame/Scripts/DotElement/SharkElement.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void SharkElement::Awake() {
    FishElement::Awake();
    FindAnimator();
}

void SharkElement::OnContact(const Engine::Collision2D& collision) {
    // Read before the fish rules, which eat the pet food.
    const bool prey = collision.gameObject->CompareTag(Tags::ElementTag_goldfish) ||
                      collision.gameObject->CompareTag(Tags::ElementTag_petFood);
    FishElement::OnContact(collision);
    // The fish rules may have put the shark itself away, hence the check before playing.
    if (prey && gameObject()->activeInHierarchy()) PlayFromStart("Attack", 1);
}

Engine::Transform* SharkElement::FindTargetFood() const {
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    if (!mgr) return nullptr;
    // While one gold fish is listed, pet food is not considered.
    if (!mgr->listGoldfishs.empty()) return PickFrom(mgr->listGoldfishs);
    return PickFrom(mgr->listPetFoods);
}
