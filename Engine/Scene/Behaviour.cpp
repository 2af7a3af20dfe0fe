/*
 * Connects a behaviour to the Runtime's step lists and coroutine scheduler. enabled_ is the wish
 * set by SetEnabled, while enabledState_ decides whether LifeCycle still has to enable or disable;
 * on an inactive object only the wish is stored.
 */
#include "Engine/Scene/Behaviour.h"

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"

namespace Engine {

Behaviour::~Behaviour() {
    // Marked dead first, so code that runs while the routines are destroyed already finds the
    // token cleared.
    life_->alive = false;
    Runtime::Get().scheduler().StopAll(this);
    Runtime::Get().OnDeleted(this);
}

// Runs when a step is not overridden, or when an override calls the base; either way Dispatch then
// drops the behaviour from that step's list.
void Behaviour::Update() { steps_ &= static_cast<uint8_t>(~kUpdate); }
void Behaviour::LateUpdate() { steps_ &= static_cast<uint8_t>(~kLateUpdate); }
void Behaviour::FixedUpdate() { steps_ &= static_cast<uint8_t>(~kFixedUpdate); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (enabled && !enabledState_) {
        LifeCycle::Enable(this);
    } else if (!enabled && enabledState_) {
        LifeCycle::Disable(this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) {
        Debug::LogError("StartCoroutine: the object '" + (go ? go->name() : std::string("?")) +
                        "' is inactive; the routine does not start");
        return {};
    }
    return Coroutine(Runtime::Get().scheduler().Start(this, std::move(routine)));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    const auto& s = routine.state();
    if (!s || s->ended() || s->host != this) return;
    Runtime::Get().scheduler().Stop(s.get());
}

void Behaviour::StopAllCoroutines() { Runtime::Get().scheduler().StopAll(this); }

} // namespace Engine
