#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class LightningBoltPrefabScript;

// Drives the effects sample scene: swings `mover` (a trail) back and forth by `travel` on an
// endless tween, and fires `bolt` at `boltEnd` for `boltTime` seconds on every tap.
class EffectsSample : public Behaviour {
public:
    Transform* mover = nullptr;
    glm::vec3 travel{5, 0, 0};
    float travelTime = 1;
    LightningBoltPrefabScript* bolt = nullptr;
    glm::vec3 boltEnd{0, -4, 0};
    float boltTime = 0.3f;

    void Start() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
