/*
 * Grows a plant by water and burns it, on top of the contact rules of its plant base. Each contact
 * goes through the base first, and only if both bodies are still active do the drinking and
 * burning rules here apply. The same class serves grass and a flower kind, which differ here in
 * the sprites they are given.
 */
#include "MainGame/Scripts/DotElement/GrassElement.h"

#include <glm/common.hpp>

#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/PlantSprites.h"

void GrassElement::VisitFields(Engine::FieldVisitor& v) {
    BasePlantElement::VisitFields(v);
    v.Field("waterToGrowup", waterToGrowup);
    v.Field("timeFire", timeFire);
    v.Field("defaultScale", defaultScale);
}

void GrassElement::Awake() {
    BasePlantElement::Awake();
    trContainFirePoint = PlantSprites::DirectChild(transform(), "trContainFirePoint");
}

void GrassElement::OnEnable() {
    BasePlantElement::OnEnable();
    cntWaterAttracted = 0;
    if (elementType == DotElementType::Grass) PlantSprites::Dress(transform(), PlantSprites::List::Grass);
    else if (elementType == DotElementType::Flower) PlantSprites::Dress(transform(), PlantSprites::List::Flowers);
    transform()->SetLocalScale(defaultScale);
}

void GrassElement::OnDisable() {
    BasePlantElement::OnDisable();
    StopAllCoroutines();
    corouDelayDestroy.Reset();
    isFiring = false;
}

void GrassElement::OnContact(const Engine::Collision2D& collision) {
    PlantContact(collision);
    Engine::GameObject* other = collision.gameObject;
    // PlantContact may have removed either body; going on would despawn a drop twice or start a
    // fire on a plant that is gone.
    if (!gameObject()->activeInHierarchy() || !other->activeInHierarchy()) return;
    // A plant that is not healthy leaves the drop alone.
    if (other->CompareTag(Tags::ElementTag_Water) && IsHealthy()) {
        Despawn(other);
        // One step per drop; full size after `waterToGrowup` drops.
        if (cntWaterAttracted < waterToGrowup) {
            ++cntWaterAttracted;
            // With four drops needed and a default scale of 0.5, the first drop gives 0.625 and
            // the fourth gives 1.
            const float t = float(cntWaterAttracted) / float(waterToGrowup);
            transform()->SetLocalScale(glm::mix(defaultScale, glm::vec3(1), t));
        }
        return;
    }
    if ((other->CompareTag(Tags::ElementTag_Fire) || other->CompareTag(Tags::ElementTag_Thunder)) && !isFiring) {
        // Set before the coroutine starts, so that further flames do not restart the burning;
        // OnDisable clears it for the next use.
        isFiring = true;
        StopCoroutine(corouDelayDestroy);
        corouDelayDestroy = StartCoroutine(ieDelayDestroy());
    }
}

Engine::Routine GrassElement::ieDelayDestroy() {
    return PlantBurning::ieBurn(this, &cntDelayfiring, timeFire, BurnSetting());
}
