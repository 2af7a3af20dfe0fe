/*
 * Grows a flower from water drops and sets it on fire. Contacts drive it all: drops raise two
 * counters in turn, first for the whole plant and then for the blossom, and fire starts the
 * burning coroutine. isFiring ties the two together, as a burning flower neither drinks nor
 * catches fire again.
 */
#include "MainGame/Scripts/DotElement/FlowerElement.h"

#include <glm/common.hpp>

#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/PlantSprites.h"

void FlowerElement::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("waterToGrowup", waterToGrowup);
    v.Field("waterToBloom", waterToBloom);
    v.Field("timeFire", timeFire);
    v.Field("defaultScale", defaultScale);
}

void FlowerElement::Awake() {
    trContainFirePoint = PlantSprites::DirectChild(transform(), "trContainFirePoint");
    trSpriteFlower = transform()->Find("flower");
}

void FlowerElement::OnEnable() {
    BaseDotElement::OnEnable();
    // Flowers are reused, so counters, sprites and both scales start over on each enable.
    cntWaterAttracted = 0;
    cntWaterAttractBloom = 0;
    PlantSprites::Dress(transform(), PlantSprites::List::BodyFlowers);
    transform()->SetLocalScale(defaultScale);
    if (trSpriteFlower) {
        PlantSprites::Dress(trSpriteFlower->GetComponentInChildren<Engine::SpriteRenderer>(true), PlantSprites::List::Flowers);
        trSpriteFlower->SetLocalScale(defaultScale);
    }
}

void FlowerElement::OnDisable() {
    BaseDotElement::OnDisable();
    StopAllCoroutines();
    corouDelayDestroy.Reset();
    // Left set, this flag would keep the flower from drinking or burning in its next use.
    isFiring = false;
}

void FlowerElement::OnContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (other->CompareTag(Tags::ElementTag_Water) && !isFiring) {
        Despawn(other);
        // One step per drop: the stem first, then the blossom; a full flower still drinks.
        if (cntWaterAttracted < waterToGrowup) {
            ++cntWaterAttracted;
            // With three drops needed and a default scale of 0.5, the first drop gives about 0.67
            // and the third gives 1. A limit of 0 skips this branch, so there is no division by
            // zero.
            const float t = float(cntWaterAttracted) / float(waterToGrowup);
            transform()->SetLocalScale(glm::mix(defaultScale, glm::vec3(1), t));
        } else if (cntWaterAttractBloom < waterToBloom) {
            ++cntWaterAttractBloom;
            const float t = float(cntWaterAttractBloom) / float(waterToBloom);
            // With two drops needed the blossom goes from 0.5 to 0.75, then to 1.
            if (trSpriteFlower) trSpriteFlower->SetLocalScale(glm::mix(defaultScale, glm::vec3(1), t));
        }
        return;
    }
    if (other->CompareTag(Tags::ElementTag_Fire) && !isFiring) {
        isFiring = true;
        StopCoroutine(corouDelayDestroy);
        corouDelayDestroy = StartCoroutine(ieDelayDestroy());
    }
}

Engine::Routine FlowerElement::ieDelayDestroy() {
    return PlantBurning::ieBurn(this, &cntDelayfiring, timeFire, BurnSetting());
}
