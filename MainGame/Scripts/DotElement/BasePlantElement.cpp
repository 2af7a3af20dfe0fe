/*
 * Turns contact with acid or toxic into a delayed despawn of the plant. PlantContact sets a flag
 * and shows the effect on the first drop of each sort, then RestartWithering starts the single
 * timer kept in corouDespawn. OnEnable clears flags and effects for a pooled plant's next life.
 */
#include "MainGame/Scripts/DotElement/BasePlantElement.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"

namespace {
Engine::GameObject* FindEffect(const Engine::Component* c, std::string_view name) {
    Engine::Transform* t = c->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}
void Show(Engine::GameObject* effect, bool on) {
    if (effect) effect->SetActive(on);
}
} // namespace

void BasePlantElement::Awake() {
    effect_toxicosis = FindEffect(this, "effectToxicosis");
    effect_erode = FindEffect(this, "effectErode");
}

void BasePlantElement::OnEnable() {
    BaseDotElement::OnEnable();
    Show(effect_toxicosis, false);
    Show(effect_erode, false);
    isToxicosis = false;
    isErode = false;
}

void BasePlantElement::OnDisable() {
    BaseDotElement::OnDisable();
    // A timer left running could despawn the plant early in its next life.
    StopCoroutine(corouDespawn);
    corouDespawn.Reset();
}

void BasePlantElement::OnContact(const Engine::Collision2D& collision) { PlantContact(collision); }

void BasePlantElement::PlantContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (other->CompareTag(Tags::ElementTag_Acid)) {
        Despawn(other);
        // Further acid is used up but does not put off the end.
        if (isErode) return;
        isErode = true;
        Show(effect_erode, true);
        RestartWithering();
    } else if (other->CompareTag(Tags::ElementTag_Toxic)) {
        Despawn(other);
        if (isToxicosis) return;
        isToxicosis = true;
        Show(effect_toxicosis, true);
        RestartWithering();
    }
}

void BasePlantElement::RestartWithering() {
    // The new wait replaces the old: acid at 0 s and toxic at 2 s end the plant between 5 and 7 s.
    StopCoroutine(corouDespawn);
    corouDespawn = StartCoroutine(ieDelayDespawn(Engine::Random::Range(3.0f, 5.0f)));
}
