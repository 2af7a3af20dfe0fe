#pragma once
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Transform;

// Drags a body after its head: the bones from `first` to `last` (siblings under one parent, in
// that order) keep where they were in the world and are pulled after `leader`, each at the
// distance it had from the one before it when the rig started, so a body bends along the way
// its head went. Each bone turns from its start pose (carried by its parent) by the turn that
// takes its start direction toward the bone before it onto the current one. The `IKRig` on a
// parent object runs Solve once per frame; switching that rig off and on starts again from the
// pose the bones have then.
class FollowChainConstraint : public Behaviour {
public:
    Transform* leader = nullptr;
    Transform* first = nullptr;
    Transform* last = nullptr;

    void Solve();
    // Forgets the remembered pose: the next Solve starts from the bones' current pose.
    void Restart() { started_ = false; }
    // The bones that follow, the one nearest the leader first (empty without a chain).
    const std::vector<Transform*>& bones();

    void VisitFields(FieldVisitor& v) override;

private:
    void BuildChain();
    void Capture();

    bool started_ = false;
    std::vector<Transform*> bones_;
    std::vector<glm::vec3> world_;      // where each bone was left
    std::vector<float> lengths_;        // from the bone before it (the leader for the first)
    std::vector<glm::vec3> restDir_;    // toward the bone before it, in the parent's space
    std::vector<glm::quat> restRot_;    // local rotation at the start
};

} // namespace Engine
