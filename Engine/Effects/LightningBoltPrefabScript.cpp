/*
 * Chooses the end points and timing of bolts, while the base class builds and draws them. A bolt
 * comes from the interval timer in `Update`, from a direct `Trigger`, or from a timed strike that
 * runs as the base's repeat.
 */
#include "Engine/Effects/LightningBoltPrefabScript.h"

#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

void LightningBoltPrefabScript::VisitFields(FieldVisitor& v) {
    LightningBoltPrefabScriptBase::VisitFields(v);
    v.Field("source", source);
    v.Field("destination", destination);
    v.Field("autoInterval", autoInterval);
}

const Transform* LightningBoltPrefabScript::SourceTransform() const {
    return source ? source->transform() : transform();
}

void LightningBoltPrefabScript::OnEnable() {
    LightningBoltPrefabScriptBase::OnEnable();
    sinceAuto_ = 0;
}

void LightningBoltPrefabScript::Update() {
    if (!(autoInterval > 0) || !std::isfinite(autoInterval)) return;
    sinceAuto_ += static_cast<float>(Time::deltaTime());
    if (sinceAuto_ < autoInterval) return;
    // Keeps the remainder but fires one bolt however long the frame: with an interval of 0.5, a
    // total of 1.3 leaves 0.3.
    sinceAuto_ = std::fmod(sinceAuto_, autoInterval);
    Trigger();
}

void LightningBoltPrefabScript::Trigger() {
    const Transform* to = destination ? destination->transform() : transform();
    DrawBolt(SourceTransform()->position(), to->position());
}

void LightningBoltPrefabScript::TurnOnLighting(float _time, const glm::vec3& _endPos) {
    timeActiveLighting = _time;
    if (destination) destination->transform()->SetPosition(_endPos);
    // The transform goes along so that each bolt starts where the source is by then; assigning
    // another `source` mid-strike has no effect on the running repeat.
    StartRepeat(_time, SourceTransform()->position(), _endPos, SourceTransform());
}

} // namespace Engine
