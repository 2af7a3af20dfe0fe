/*
 * Turns a model part toward its own movement each frame, then eases it back toward the local
 * rotation it had at start.
 */
#include "MainGame/Scripts/CitySmash/Weapons/DampTail.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

void DampTail::VisitFields(Engine::FieldVisitor& v) {
    v.Field("targetChild", targetChild);
    v.Field("dampWeight", dampWeight);
}

void DampTail::Awake() {
    if (!targetChild) return;
    // Taken here so the first Update does not see a jump from the origin.
    lastPosChild = targetChild->position();
    rotChildDefalt = targetChild->localRotation();
}

void DampTail::Update() {
    if (!targetChild) return;
    const glm::vec3 now = targetChild->position();
    deltaPos = now - lastPosChild;
    lastPosChild = now;
    const float moved = glm::length(deltaPos);
    if (moved > 0) {
        // With the default weight 0.5, a move of 0.5 units leans a quarter of the way and 2 or
        // more the whole way.
        const float t = std::clamp(moved * dampWeight, 0.0f, 1.0f);
        const glm::vec3 forward = targetChild->forward();
        const glm::vec3 lean = forward + (deltaPos / moved - forward) * t;
        // Straight opposite motion can cancel the forward axis: no turn then.
        if (glm::length(lean) > 1e-4f) targetChild->LookAt(now + glm::normalize(lean));
    }
    // Runs even when the part is still: 5% of the remaining turn per frame, so about half is gone
    // after 14 frames.
    targetChild->SetLocalRotation(glm::slerp(targetChild->localRotation(), rotChildDefalt, kSettle));
}
