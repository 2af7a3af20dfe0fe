/*
 * Grows a tree through its stage objects by counting water contacts, and burns it down through
 * PlantBurning after fire or thunder. Awake checks the template once, and growth and fire points
 * depend on that result. Enable and disable both return the tree to its first stage, so a reused
 * one starts afresh.
 */
#include "MainGame/Scripts/DotElement/TreeElement.h"

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/PlantSprites.h"

void TreeElement::VisitFields(Engine::FieldVisitor& v) {
    BasePlantElement::VisitFields(v);
    v.Field("waterToGrowup", waterToGrowup);
    v.Field("timeFire", timeFire);
}

void TreeElement::Awake() {
    BasePlantElement::Awake();
    trContain = PlantSprites::DirectChild(transform(), "contain");
    std::string fault;
    if (waterToGrowup.size() < 2) fault = "waterToGrowup needs an entry for each of the first two stages";
    else if (!trContain || trContain->childCount() < kStages) fault = "its child \"contain\" needs three stage objects";
    // The loop runs only if the checks above passed, which guarantees that GetChild(i) exists; it
    // stops at the first fault.
    for (int i = 0; fault.empty() && i < kStages; ++i) {
        if (trContain->GetChild(i)->childCount() == 0) fault = "stage " + std::to_string(i) + " has no child holding fire points";
    }
    valid_ = fault.empty();
    if (!valid_) Engine::Debug::LogError("TreeElement on '" + gameObject()->name() + "' refused: " + fault);
}

void TreeElement::ShowStage(int stage) {
    if (!trContain) return;
    for (Engine::Transform* child : trContain->children()) child->gameObject()->SetActive(false);
    // With too few stage objects, everything stays hidden.
    if (stage < trContain->childCount()) trContain->GetChild(stage)->gameObject()->SetActive(true);
}

void TreeElement::OnEnable() {
    BasePlantElement::OnEnable();
    currentState = 0;
    cntWaterAttract = 0;
    isFiring = false;
    ShowStage(0);
}

void TreeElement::OnDisable() {
    BasePlantElement::OnDisable();
    currentState = 0;
    cntWaterAttract = 0;
    isFiring = false;
    StopCoroutine(corouDelayDestroy);
    corouDelayDestroy.Reset();
}

void TreeElement::OnContact(const Engine::Collision2D& collision) {
    PlantContact(collision);
    Engine::GameObject* other = collision.gameObject;
    // PlantContact may already have put either side away, so both are checked again before the
    // contact counts.
    if (!gameObject()->activeInHierarchy() || !other->activeInHierarchy()) return;
    if (other->CompareTag(Tags::ElementTag_Water) && IsHealthy()) {
        Despawn(other);
        // The grown tree (stage 2) still drinks.
        if (valid_ && currentState < kStages - 1 && ++cntWaterAttract >= waterToGrowup[size_t(currentState)]) {
            cntWaterAttract = 0;
            ShowStage(++currentState);
        }
        return;
    }
    if ((other->CompareTag(Tags::ElementTag_Fire) || other->CompareTag(Tags::ElementTag_Thunder)) && !isFiring) StartFiring();
}

void TreeElement::StartFiring() {
    isFiring = true;
    // An earlier burn must end first: two routines would both count down cntDelayfiring.
    StopCoroutine(corouDelayDestroy);
    corouDelayDestroy = StartCoroutine(ieFiring());
}

PlantBurning::Setting TreeElement::BurnSetting() const {
    // The points belong to the stage shown when the burn starts. An invalid tree passes null, so
    // it burns away without throwing anything.
    const Engine::Transform* points = valid_ ? trContain->GetChild(currentState)->GetChild(0) : nullptr;
    return {points, 60, false};
}

Engine::Routine TreeElement::ieFiring() { return PlantBurning::ieBurn(this, &cntDelayfiring, timeFire, BurnSetting()); }
