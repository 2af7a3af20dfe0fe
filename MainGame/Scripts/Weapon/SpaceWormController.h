#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class IKRig;
class ParticleSystem;
class Transform;
} // namespace Engine

// The space worm: dives into the planet, wriggles through its core and leaves on the far side
// along one path, digging at its dig points on every second update. The rig on its first
// child drags the body bones under "Armature" after the head; each start lays the bones out
// at their rest divided by (speedMove - 1.8) with the rig off, then switches it on.
class SpaceWormController : public BaseWeaponController {
public:
    // speedMove must stay above this: the body is laid out at its rest / (speedMove - 1.8).
    static constexpr float kBodySpeed = 1.8f;
    static constexpr int kDiveWaypoints = 15;
    static constexpr int kExitWaypoints = 14;
    static constexpr float kProbeRadius = 0.5f;
    static constexpr float kDustRay = 3.3f;
    static constexpr int kDigEvery = 2;
    static constexpr int kDustHold = 5;

    float speedMove = 31.8f;
    float radiusDig = 3;
    Engine::Transform* trContainBone = nullptr;
    std::vector<glm::vec3> defPosBones;
    std::vector<glm::quat> defLocalRotations;
    std::vector<Engine::Transform*> pointDigs;
    std::vector<glm::vec3> waypoints;
    Engine::ParticleSystem* effectDig = nullptr;

    // Finds "Armature", "effectDig" and the rig; a template without them fails here.
    void GetObjectComponents();
    void StartMove();
    void VisitFields(Engine::FieldVisitor& v) override;

    Engine::IKRig* rig() const { return rig_; }
    int delayCheckDestroy() const { return delayCheckDestroy_; }
    int delayStopParticleDig() const { return delayStopParticleDig_; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void DigTest();

    Engine::IKRig* rig_ = nullptr;
    // Counted from creation and never reset: they carry into the next use.
    int delayCheckDestroy_ = 0;
    int delayStopParticleDig_ = 0;
};
