/*
 * Plays a controller's states on a game object, each layer with its own current state and clock.
 * Every frame Update picks scaled or unscaled time and calls Step, which takes each layer through
 * its transitions, advances the clock, writes the curve values to their targets and then fires the
 * events passed. Enter puts a layer into a state and looks up the targets, which Apply matches to
 * the clip's curves by index. Triggers and bools are shared by all layers.
 */
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"

namespace Engine {

// Rebuilds all layers and starts those that have states in their default state at time 0. Triggers
// and bools set earlier survive.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    layers_.clear();
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!controller_->layers[i].states.empty()) Enter(static_cast<int>(i), controller_->layers[i].defaultState, 0);
    }
}

// Enabling restarts the default states rather than resuming. It also builds the layers for a
// controller that a field visitor wrote straight into the member.
void Animator::OnEnable() {
    if (controller_) SetController(controller_);
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    const auto& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    ls.state = state;
    const float len = st.clip ? st.clip->length : 0;
    // Converts a fraction of the clip into seconds: 0.5 of a 2-second clip starts at 1. A state
    // without a clip starts at 0.
    ls.time = std::max(0.0f, normalizedTime) * len;
    // Lets the next Step include events lying exactly on the start time; without it an event at
    // time 0 would be missed on entry.
    ls.fresh = true;
    ls.targets.clear();
    if (st.clip) {
        // One entry is added per curve, null ones included, to keep the indices aligned with the
        // curves; Apply skips the nulls. Paths are looked up only here, so an object added later
        // is not found until the state is entered again.
        for (const auto& c : st.clip->curves) {
            ls.targets.push_back(c.path.empty() ? transform() : transform()->Find(c.path));
        }
    }
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return;
    if (layers_.size() != controller_->layers.size()) SetController(controller_);
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        // A negative layer searches all of them, and the first one that knows the state plays it.
        if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
        const int s = controller_->layers[i].Find(state);
        if (s < 0) continue;
        // A negative time means no start was asked for, so a state already playing carries on.
        // Zero or more forces a restart from that point.
        if (normalizedTime < 0 && layers_[i].state == s) return;
        Enter(static_cast<int>(i), s, normalizedTime < 0 ? 0 : normalizedTime);
        return;
    }
    Debug::LogWarning("Animator: no state " + std::string(state) + " on " + gameObject()->name());
}

// Setting a trigger twice before it is used counts once. It stays set until a transition takes it
// or ResetTrigger removes it, and the first layer to take it leaves none for the others.
void Animator::SetTrigger(std::string_view name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}
void Animator::ResetTrigger(std::string_view name) { std::erase(triggers_, std::string(name)); }
void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
// A bool that was never set reads as false, so it also satisfies a transition that waits for
// false.
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return info;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) return info;
    const auto& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    info.name = st.name;
    info.length = st.clip ? st.clip->length : 0;
    // The clock of a looping clip isn't wrapped, so 5 seconds into a 2-second loop gives 2.5. A
    // state with no length reports 1, as if finished.
    info.normalizedTime = info.length > 0 ? ls.time / info.length : 1.0f;
    return info;
}

void Animator::Update() {
    Step(static_cast<float>(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

// Covers the times after from up to and including to. One frame's end is the next one's start, so
// an event on the boundary fires once. Playing backwards fires nothing.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart) {
    if (clip.events.empty() || to < from) return;
    const float len = clip.length;
    // An event is due when the clip's time passes it: once per loop the frame covered.
    long long firstLoop = 0, lastLoop = 0;
    // With a looping clip of length 1, a frame from 0.9 to 2.2 tries loops 0 to 2; an event at 0.5
    // falls at 0.5, 1.5 and 2.5, and only 1.5 is due. The cap bounds the work when one frame spans
    // a huge number of loops.
    if (clip.loop && len > 0) {
        firstLoop = static_cast<long long>(std::floor(from / len));
        lastLoop = std::min(static_cast<long long>(std::floor(to / len)), firstLoop + 10000);
    }
    for (long long k = firstLoop; k <= lastLoop; ++k) {
        for (const auto& e : clip.events) {
            const float at = e.time + static_cast<float>(k) * len;
            const bool due = (at > from || (inclusiveStart && at == from)) && at <= to;
            if (!due) continue;
            bool handled = false;
            // Copy: a handler may add components.
            std::vector<Component*> comps;
            for (const auto& c : gameObject()->components()) comps.push_back(c.get());
            for (Component* c : comps) handled |= AnimationEvents::Invoke(c, e);
            if (!handled) Debug::LogWarning("Animator: no receiver for animation event " + e.functionName);
            if (!isActiveAndEnabled()) return;  // a handler switched the animation off
        }
    }
}

// Takes the first transition in list order whose conditions hold, so a layer changes state at most
// once per step. A negative from matches every state.
void Animator::CheckTransitions(int layer) {
    const auto& L = controller_->layers[static_cast<size_t>(layer)];
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    for (const auto& t : L.transitions) {
        if (t.from >= 0 && t.from != ls.state) continue;
        // Without this, a bool that stays true would re-enter the same state on each step and hold
        // its clip at the start.
        if (t.from < 0 && t.to == ls.state && t.trigger.empty()) continue;
        bool ok = true;
        // A trigger takes precedence over a bool. With neither, only the exit time decides.
        if (!t.trigger.empty()) {
            auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
            ok = it != triggers_.end();
            if (ok) triggers_.erase(it);
        } else if (!t.boolName.empty()) {
            ok = GetBool(t.boolName) == t.boolValue;
        }
        if (ok && t.exitTime >= 0) {
            const auto& st = L.states[static_cast<size_t>(ls.state)];
            const float len = st.clip ? st.clip->length : 0;
            // The exit time is a multiple of the clip's length: 0.75 of a 2-second clip is reached
            // at 1.5 seconds, and values above 1 count loops. A state without length passes at
            // once.
            ok = len <= 0 || ls.time / len >= t.exitTime;
        }
        if (ok) {
            Enter(layer, t.to, 0);
            return;
        }
    }
}

void Animator::Step(float dt) {
    if (!controller_) return;
    if (layers_.size() != controller_->layers.size()) SetController(controller_);
    // Checked again before each layer, because a curve or an event handler of the previous one may
    // have switched the object off.
    for (size_t i = 0; i < layers_.size() && isActiveAndEnabled(); ++i) {
        LayerState& ls = layers_[i];
        if (ls.state < 0) continue;
        // Must come before the state is read below, so that a newly entered state advances and
        // shows its values in this same frame.
        CheckTransitions(static_cast<int>(i));
        const auto& st = controller_->layers[i].states[static_cast<size_t>(ls.state)];
        const float from = ls.time;
        const bool inclusive = ls.fresh;
        ls.fresh = false;
        float to = from + dt * speed * st.speed;
        // A clip that doesn't loop stops at its end. The inner max keeps a start beyond the end,
        // such as Play at 1.5, from jumping back.
        if (st.clip && !st.clip->loop) to = std::min(to, std::max(from, st.clip->length));
        ls.time = to;
        // Values are written before events fire, so handlers see the pose of the current frame.
        Apply(static_cast<int>(i));
        if (st.clip) FireEvents(*st.clip, from, to, inclusive);
    }
}

void Animator::Apply(int layer) {
    const auto& L = controller_->layers[static_cast<size_t>(layer)];
    // The weight only switches a layer on or off; there is no blending, and a later layer
    // overwrites an earlier one on the same property. Events of a layer with no weight still fire,
    // since Step calls FireEvents regardless.
    if (L.weight <= 0) return;
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    const auto& clip = L.states[static_cast<size_t>(ls.state)].clip;
    if (!clip) return;
    float t = ls.time;
    // Only this local copy is wrapped, as exit times and events need the running clock. A time of
    // exactly one length shows the start again.
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    for (size_t c = 0; c < clip->curves.size() && c < ls.targets.size(); ++c) {
        Transform* tr = ls.targets[c];
        if (!tr) continue;
        const auto& curve = clip->curves[c];
        switch (curve.property) {
            case AnimatedProperty::LocalPosition: tr->SetLocalPosition(glm::vec3(curve.Sample(t))); break;
            case AnimatedProperty::LocalEulerAngles: tr->SetLocalEulerAngles(glm::vec3(curve.Sample(t))); break;
            case AnimatedProperty::LocalScale: tr->SetLocalScale(glm::vec3(curve.Sample(t))); break;
            case AnimatedProperty::Active: {
                const auto* k = curve.StepKey(t);
                // A curve without keys counts as off. The comparison below avoids calling
                // SetActive when nothing changes.
                const bool on = k && k->value.x > 0.5f;
                if (tr->gameObject()->activeSelf() != on) tr->gameObject()->SetActive(on);
                break;
            }
            case AnimatedProperty::Sprite: {
                const auto* k = curve.StepKey(t);
                // Without keys the current sprite stays. When both components are present, the
                // SpriteRenderer is the one that gets it.
                if (!k) break;
                if (auto* sr = tr->gameObject()->GetComponent<SpriteRenderer>()) sr->sprite = k->sprite;
                else if (auto* img = tr->gameObject()->GetComponent<Image>()) img->sprite = k->sprite;
                break;
            }
            case AnimatedProperty::Color: {
                const glm::vec4 v = curve.Sample(t);
                const Color col(v.x, v.y, v.z, v.w);
                if (auto* sr = tr->gameObject()->GetComponent<SpriteRenderer>()) sr->SetColor(col);
                else if (auto* g = tr->gameObject()->GetComponent<Graphic>()) g->SetColor(col);
                break;
            }
        }
    }
}

namespace {
struct ModeEntry {
    AnimatorUpdateMode value;
    const char* name;
};
// The names VisitFields offers for updateMode; a new mode needs an entry here.
constexpr ModeEntry kModes[] = {{AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
} // namespace

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Enum("updateMode", updateMode, kModes);
    // The member itself: a cloner keeps the field's address and copies into it later. The
    // layer states follow the controller on activation (and on the next update).
    v.Resource("controller", controller_);
}

} // namespace Engine
