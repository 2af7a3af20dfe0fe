#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Routine.h"

namespace Engine {

class Collider2D;
struct Collision2D;
class Collider;
struct Collision;

// A component with the life-cycle steps. Order everywhere: Awake (once, when first active in
// the hierarchy), OnEnable (every activation), Start (once, before the first per-frame step),
// FixedUpdate / Update / LateUpdate, OnDisable (every deactivation), OnDestroy (once, if it
// was ever awake).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // 2-D contacts, after the fixed step, on the collider's object and on its body's object.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // 3-D contact reports (Engine/Physics3D), sent after each fixed step to the collider's object
    // and to its body's object; docs/PHYSICS.md gives the rules.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // Runs the routine at once up to its first wait; refused (logged, empty handle) while the
    // object is inactive. Routines are member functions or free functions taking what they
    // need by value or pointer (a lambda's captures die with the lambda object).
    Coroutine StartCoroutine(Routine routine);
    // Harmless on an empty, finished or already stopped handle.
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();
    int runningCoroutineCount() const { return static_cast<int>(routines_.size()); }

private:
    // The per-frame steps, overridden as public members by the behaviours that have them. The
    // runtime learns on the first call of a base version that the step is not overridden and
    // stops calling it; the base versions are private so that no override can call them (it
    // would leave dispatch).
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();

    friend class GameObject;
    friend class Runtime;
    friend class LifeCycle;
    friend class CoroutineScheduler;
    friend class DispatchSlots;

    enum Step : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
    uint8_t steps_ = kUpdate | kLateUpdate | kFixedUpdate;  // steps that may be overridden
    // Positions in the runtime's dispatch lists (-1: not listed).
    int32_t slot_[4] = {-1, -1, -1, -1};
    std::vector<detail::RoutineState*> routines_;
};

} // namespace Engine
