#pragma once
#include <glm/vec3.hpp>

#include "Engine/Effects/LightningBoltPrefabScriptBase.h"

namespace Engine {

class GameObject;

// A bolt between two objects: from `source` (its own object when unset) to `destination`.
// With `autoInterval` above 0 it fires one bolt every that many game seconds by itself.
// `TurnOnLighting(t, end)` moves the destination to `end` and strikes there: a bolt every
// 0.03 s for t seconds, from wherever the source is at each bolt, then nothing more.
class LightningBoltPrefabScript : public LightningBoltPrefabScriptBase {
public:
    GameObject* source = nullptr;
    GameObject* destination = nullptr;
    float autoInterval = 0;

    void TurnOnLighting(float _time, const glm::vec3& _endPos);
    // One bolt from the source to the destination now.
    void Trigger();

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    const Transform* SourceTransform() const;
    float sinceAuto_ = 0;
};

} // namespace Engine
