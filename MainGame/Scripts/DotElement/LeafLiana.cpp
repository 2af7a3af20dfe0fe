/*
 * Scales a leaf in equal steps between two sizes set by its owner, each call to Growup being one
 * step.
 */
#include "MainGame/Scripts/DotElement/LeafLiana.h"

#include <glm/common.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

void LeafLiana::VisitFields(Engine::FieldVisitor& v) {
    TilePlantElement::VisitFields(v);
    v.Field("minStepGrowup", minStepGrowup);
}

void LeafLiana::OnEnable() {
    TilePlantElement::OnEnable();
    // The default minimum of 3 gives 3 to 8 steps.
    targetStepGrowup = minStepGrowup + Engine::Random::Range(0, 6);
    cntGrowup = 0;
}

void LeafLiana::SetParaGrowup(const glm::vec3& start, const glm::vec3& target) {
    startLocalscale = start;
    targetLocalscale = target;
}

void LeafLiana::Growup() {
    // At full size further calls do nothing, so the scale never overshoots its target.
    if (cntGrowup >= float(targetStepGrowup)) return;
    cntGrowup += 1;
    transform()->SetLocalScale(glm::mix(startLocalscale, targetLocalscale, cntGrowup / float(targetStepGrowup)));
}
