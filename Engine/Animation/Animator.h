#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Transform;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole loops counted
    float length = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

// Plays the controller's states on its layers in game time. Each frame a layer's clip is
// sampled onto the objects it names (local position, rotation, scale, active flag, sprite,
// colour) and its events call named handlers on the components of this object, once each
// time the clip passes them, also when a long frame skips over several. Each activation starts
// every layer again at its default state (pooled objects come back fresh).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
    float speed = 1;
    // Normal follows the game clock (frozen at time scale 0); UnscaledTime the real one.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    void SetController(std::shared_ptr<AnimatorController> c);

    // normalizedTime < 0: keep the time when the state already plays, else from the start.
    // layer < 0: the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -1);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Advances by dt seconds (Update calls it with the frame time).
    void Step(float dt);

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the clip, loops included
        bool fresh = true;  // events at the very start still due
        std::vector<Transform*> targets;  // per curve, resolved on entering the state
    };
    void Enter(int layer, int state, float normalizedTime);
    void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart);
    void Apply(int layer);
    void CheckTransitions(int layer);

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::vector<std::string> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
};

} // namespace Engine
