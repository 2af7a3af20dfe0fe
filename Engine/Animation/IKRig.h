#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class ChainIKConstraint;
class FollowChainConstraint;

// The rig of an animated object: while enabled, every frame after the late phase and before
// drawing it solves the chain constraints on its object and below, from the pose the bones have
// then, and then its follow constraints. Disabled, it leaves the bones alone, so a script can lay
// the bones out and switch the rig on again to start from that pose.
class IKRig : public Behaviour {
public:
    // Solves every active constraint of the rig now (the frame loop's rig phase calls it).
    void Solve();
    // Every enabled rig, in the order they were enabled.
    static const std::vector<IKRig*>& enabledRigs();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SolveAll();
    std::vector<ObjectRef<ChainIKConstraint>> constraints_;
    std::vector<ObjectRef<FollowChainConstraint>> followers_;
};

} // namespace Engine
