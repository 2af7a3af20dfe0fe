/*
 * Solves the enabled rigs from one runtime callback, going through a shared list that OnEnable
 * appends to and OnDisable erases from. Enabling also gathers the constraints below the object,
 * and Solve runs through those stored lists.
 */
#include "Engine/Animation/IKRig.h"

#include <algorithm>

#include "Engine/Animation/ChainIKConstraint.h"
#include "Engine/Animation/FollowChainConstraint.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {
std::vector<IKRig*>& Rigs() {
    static std::vector<IKRig*> rigs;
    return rigs;
}
} // namespace

const std::vector<IKRig*>& IKRig::enabledRigs() { return Rigs(); }

void IKRig::SolveAll() {
    // Solving moves bones only; no rig is enabled or disabled meanwhile.
    for (IKRig* rig : Rigs()) rig->Solve();
}

void IKRig::OnEnable() {
    // A static initialiser runs once per process, so the callback is added once however many rigs
    // are enabled. Adding it each time would solve every rig several times a frame.
    static const bool hooked = [] {
        Runtime::Get().onRigSolve.Add(&IKRig::SolveAll);
        return true;
    }();
    (void)hooked;
    // Gathered only here: a constraint added later joins when the rig is next enabled.
    constraints_.clear();
    for (ChainIKConstraint* c : GetComponentsInChildren<ChainIKConstraint>(true)) constraints_.emplace_back(c);
    followers_.clear();
    for (FollowChainConstraint* f : GetComponentsInChildren<FollowChainConstraint>(true)) {
        f->Restart();
        followers_.emplace_back(f);
    }
    Rigs().push_back(this);
}

void IKRig::OnDisable() { std::erase(Rigs(), this); }

void IKRig::Solve() {
    for (const auto& ref : constraints_) {
        ChainIKConstraint* c = ref.Get();
        if (c && c->isActiveAndEnabled()) c->Solve();
    }
    // Followers come second so that a leader moved by a chain above is read at its new place.
    for (const auto& ref : followers_) {
        FollowChainConstraint* f = ref.Get();
        if (f && f->isActiveAndEnabled()) f->Solve();
    }
}

} // namespace Engine
