#pragma once
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Transform;

// Reaches the chain of bones from `root` to `tip` toward `target` (FABRIK), with bone lengths
// taken from the pose it starts from. The chain is the tip's ancestors up to the root, or, for
// bones laid out side by side under one parent, the siblings from the root to the tip.
// With `pinRoot` the root stays put; without it the tip goes to the target and the rest of the
// chain trails after it (a body dragged behind its head). An out-of-reach target, a target on
// the root or a bone of zero length gives a straight chain toward the target. `weight` (clamped
// to 0..1) blends from the pose it started from to the solved one. The `IKRig` on a parent
// object runs Solve once per frame.
class ChainIKConstraint : public Behaviour {
public:
    Transform* root = nullptr;
    Transform* tip = nullptr;
    Transform* target = nullptr;
    float weight = 1;
    int iterations = 10;
    float tolerance = 0.001f;
    bool pinRoot = true;

    void Solve();
    // The bones of the chain, root first (empty when root and tip do not make a chain).
    const std::vector<Transform*>& chain();

    void VisitFields(FieldVisitor& v) override;

private:
    void BuildChain();
    void SolvePositions(const glm::vec3& goal, float total);

    std::vector<Transform*> joints_;
    std::vector<glm::vec3> pos_, start_;
    std::vector<glm::quat> rot_;
    std::vector<float> lengths_;
};

} // namespace Engine
