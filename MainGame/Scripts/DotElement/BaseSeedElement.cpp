/*
 * Tracks the two conditions for growth, water drunk and ground touched, and swaps the seed for its
 * plant when both hold. OnContact does all the work, and OnEnable and OnDisable reset the two
 * values so that a pooled seed starts dry and in the air.
 */
#include "MainGame/Scripts/DotElement/BaseSeedElement.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

using D = DotElementType;

void BaseSeedElement::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("totalWaterNeedGrow", totalWaterNeedGrow);
}

void BaseSeedElement::OnEnable() {
    BaseDotElement::OnEnable();
    cntWater = 0;
    isTriggerPlatform = false;
}

void BaseSeedElement::OnDisable() {
    BaseDotElement::OnDisable();
    cntWater = 0;
    isTriggerPlatform = false;
}

D BaseSeedElement::GrownKind(D seed) {
    switch (seed) {
    case D::SeedTree: return D::Tree;
    case D::SeedGrass: return D::Grass;
    case D::FlowerSeed: return D::Flower;
    case D::LianaSeed: return D::Liana;
    default: return seed;
    }
}

void BaseSeedElement::OnContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    const glm::vec3 p = transform()->position();
    const glm::quat id(1, 0, 0, 0);
    if (other->CompareTag(Tags::ElementTag_Water)) {
        // Each drop is used up, so it cannot count twice. Growth is tested only here: with a need
        // of 3, a seed that drank 3 drops in the air grows at the first drop after landing.
        Despawn(other);
        // Water drunk in the air counts once the seed has landed.
        if (++cntWater >= totalWaterNeedGrow && isTriggerPlatform) {
            DespawnThis();
            // Uses the position read before the seed was despawned.
            if (mgr) mgr->SpawnElement(GrownKind(elementType), {p.x, p.y}, id, false);
        }
    } else if (other->CompareTag(Tags::ElementTag_Fire)) {
        DespawnThis();
        if (mgr && mgr->cnt_dot_element < GameConfig::LIMIT_DOT_ELEMENT) mgr->SpawnElement(D::Ash, {p.x, p.y}, id, true);
    } else if (other->CompareTag(Tags::ElementTag_Stone) || other->CompareTag(Tags::Tag_Boundary)) {
        // Stays set if the seed is later knocked off its support; only a new life clears it.
        isTriggerPlatform = true;
    } else if (other->CompareTag(Tags::ElementTag_Acid) || other->CompareTag(Tags::ElementTag_Toxic)) {
        DespawnThis();
    }
}
