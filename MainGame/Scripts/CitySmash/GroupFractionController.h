#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Rigidbody;
class Transform;
} // namespace Engine

namespace CitySmash {

// A breakable piece: an object whose direct children are its fragments. Intact, it is one body
// of its own colliders, the fragments riding on it kinematic and without collision; broken, its
// body is gone and the fragments fall on their own, some of them on fire. A restart puts it
// back together where it was. Weapons damage it through the public operations.
class GroupFractionController : public Engine::Behaviour {
public:
    static constexpr float kMass = 60;
    static constexpr float kSettleSeconds = 1;
    // Contact damage: per unit of impulse and per unit of distance from the rest position.
    static constexpr float kImpulseDamage = 2;
    static constexpr float kDisplacementDamage = 111;

    int DamageBreakTower = 400;
    // Broken, or settling after a reset: contacts do no damage, blasts push loose debris.
    bool isBreaked = true;
    glm::vec3 defaultPos{0};
    float cntDamage = 0;
    bool isGround = false;
    bool isTree = false;
    float percentFiring = 0;
    std::vector<Engine::Transform*> trChilds;
    std::vector<glm::vec3> defChildsLocalPos;
    std::vector<glm::quat> defChildsLocalRot;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Damage, then a push: the whole piece while intact, else every loose fragment or block in
    // the radius.
    void ExplosionDamage(float _force, float _radius, const glm::vec3& _pos);
    // Breaks the piece when the damage is above DamageBreakTower.
    void ImpactDamage(float _damage);
    // Breaks the piece whatever its damage; a fifth of its fragments keep their rotation.
    void ForceBreak();
    // Adds to the accumulated damage and tests the sum.
    void AddDamage(float _damage);
    void SetFirePara(float _percentFire) { percentFiring = _percentFire; }
    // The rest position is where the piece stands now; a new settling second starts.
    void ResetDefaultPos();
    // Records the local pose of every node for the restart.
    void ScanLocalTransformChild();

    // The restart broadcast's handler.
    void ResetGroup();
    // The earthquake broadcast's handler.
    void OnEarthQuake(float richter);

    // The piece's own body while it has a live one.
    Engine::Rigidbody* OwnBody() const;
    bool isSettling() const { return settling_; }

private:
    void ResetState();
    void Break(bool forced);
    Engine::Routine ieSettle();

    Engine::Coroutine settle_;
    bool settling_ = false;
    bool brokenWhileSettling_ = false;
};

} // namespace CitySmash
