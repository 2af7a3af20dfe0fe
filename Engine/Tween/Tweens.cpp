/*
 * Keeps the running tweens in one shared list and offers the functions that create them. A
 * creating function builds a tween and passes it to Add, which on first use hooks Update to the
 * runtime's service poll. Update advances the listed tweens by game or real time and then drops
 * those that ended. Kill and KillAll end tweens at once, but leave the list's length alone while
 * Update is walking it.
 */
#include "Engine/Tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
struct State {
    // Shared ownership: the list keeps a tween running even if the caller drops the returned
    // handle.
    std::vector<TweenHandle> tweens;
    Ease defaultEase = Ease::OutQuad;
    bool installed = false;
    // True while Update walks the list; Kill and KillAll read it to know whether they may erase.
    bool updating = false;
    // Room for 256 handles up front saves early reallocations; it is not a limit.
    State() { tweens.reserve(256); }
};
// Built on first call, so code that runs during static initialisation also finds it ready.
State& S() {
    static State s;
    return s;
}

// Common path for tweens that read and write one property of a transform. The get and set
// functions hold tr as a raw pointer, so the tween also watches its life and takes it as target
// for Kill. Add does not advance the tween, which leaves the caller time to chain setters on the
// result.
template <class T>
std::shared_ptr<ValueTween<T>> Make(Transform* tr, std::function<T()> get, std::function<void(const T&)> set, T end,
                                    float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    t->Watch(tr);
    t->SetTarget(tr);
    Tweens::Add(t);
    return t;
}

// A tween that only waits: its completion is the call.
class DelayTween : public Tween {
public:
    // The wait is the tween's duration, not its delay_, so Elapsed() counts up during it.
    explicit DelayTween(float delay) { duration_ = delay; }

protected:
    void Apply(float) override {}
};

// Euler angles moved as plain numbers (turns beyond 360 degrees).
class EulerTween : public Tween {
public:
    // With addLocal, end is a turn added to the start rotation; otherwise it is the set of angles
    // to arrive at. local chooses between the parent's space and world space for both reading and
    // writing.
    EulerTween(Transform* t, glm::vec3 end, float duration, bool local, bool addLocal)
        : tr_(t), end_(end), local_(local), addLocal_(addLocal) {
        duration_ = duration;
        WatchLife(t);
        SetTarget(t);
    }

protected:
    float Startup() override {
        start_ = local_ ? tr_->localEulerAngles() : tr_->eulerAngles();
        // Only the addLocal case uses this; the other works from start_.
        startRotation_ = local_ ? tr_->localRotation() : tr_->rotation();
        if (!addLocal_) {
            // Read angles lie in [0, 360); take each end angle from the start as written.
            return glm::length(end_ - start_);
        }
        // The added turn is itself the distance in degrees: (0, 360, 0) at a speed of 90 takes 4
        // seconds.
        return glm::length(end_);
    }
    void Apply(float eased) override {
        glm::quat q;
        // Multiplying on the right turns about the object's own axes as they stood at the start.
        // Scaling the angles before conversion keeps whole turns: for (0, 720, 0), a fraction of
        // 0.25 is a half turn.
        if (addLocal_) q = startRotation_ * Transform::FromEuler(end_ * eased);
        else q = Transform::FromEuler(start_ + (end_ - start_) * eased);
        if (local_) tr_->SetLocalRotation(q);
        else tr_->SetRotation(q);
    }

private:
    Transform* tr_;
    glm::vec3 end_, start_{0};
    glm::quat startRotation_{1, 0, 0, 0};
    bool local_, addLocal_;
};

} // namespace

void Tweens::Install() {
    State& s = S();
    // Each Add comes through here, but a second subscription would advance the tweens twice per
    // poll. Reset leaves this flag set for the same reason.
    if (s.installed) return;
    s.installed = true;
    Runtime::Get().onServicePoll.Add([] {
        Update(static_cast<float>(Time::deltaTime()), static_cast<float>(Time::unscaledDeltaTime()));
    });
}

void Tweens::Add(const TweenHandle& tween) {
    if (!tween) return;
    Install();
    S().tweens.push_back(tween);
}

void Tweens::Update(float gameDelta, float realDelta) {
    State& s = S();
    // Callbacks may call Kill or KillAll; erasing then would shift later entries down past i, and
    // some would miss their step.
    s.updating = true;
    // Tweens added by callbacks start next frame.
    const size_t count = s.tweens.size();
    // The second bound matters when a callback calls Reset, which empties the list during the
    // walk.
    for (size_t i = 0; i < count && i < s.tweens.size(); ++i) {
        // A copy, not a reference: a callback that adds a tween can make the vector reallocate,
        // and Reset can drop the list's own handle.
        TweenHandle t = s.tweens[i];
        // An earlier tween's callback may have killed this one in the same pass.
        if (!t->IsActive()) continue;
        t->Advance(t->ignoreTimeScale() ? realDelta : gameDelta);
    }
    s.updating = false;
    // The walk is over, so entries can move; this also releases the list's hold on tweens that
    // ended or were killed meanwhile.
    std::erase_if(s.tweens, [](const TweenHandle& t) { return !t->IsActive(); });
}

int Tweens::Kill(const void* target, bool complete) {
    // Null is also the target_ of a tween that was never given one, so without this test
    // Kill(nullptr) would end all of those.
    if (!target) return 0;
    int n = 0;
    // Completion callbacks may add or kill tweens: walk a snapshot by index.
    auto& list = S().tweens;
    for (size_t i = 0; i < list.size(); ++i) {
        TweenHandle t = list[i];
        if (t->IsActive() && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    }
    // During Update the dead entries stay until its own clean-up, and until then IsActive() keeps
    // them from being advanced or counted.
    if (!S().updating) std::erase_if(list, [](const TweenHandle& t) { return !t->IsActive(); });
    return n;
}

// Ends tweens whatever their target, including those without one, and returns how many it ended.
int Tweens::KillAll(bool complete) {
    int n = 0;
    auto& list = S().tweens;
    // The size is read again at each step, so a tween added by a callback during the walk is
    // reached and ended too.
    for (size_t i = 0; i < list.size(); ++i) {
        TweenHandle t = list[i];
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    }
    if (!S().updating) std::erase_if(list, [](const TweenHandle& t) { return !t->IsActive(); });
    return n;
}

// A paused tween, or one still waiting out its delay, counts as well, since only an ended tween is
// inactive.
bool Tweens::IsTweening(const void* target) {
    for (const auto& t : S().tweens) {
        if (t->IsActive() && t->target() == target) return true;
    }
    return false;
}

int Tweens::activeCount() {
    int n = 0;
    // The bool adds 0 or 1, so ended tweens that are still in the list are left out.
    for (const auto& t : S().tweens) n += t->IsActive();
    return n;
}

Ease Tweens::defaultEase() { return S().defaultEase; }
// Storing Unset would leave the default naming no curve. Eased looks the default up at each
// evaluation, so a change also reaches running tweens whose ease was never set.
void Tweens::SetDefaultEase(Ease ease) { S().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

// Lets go of the tweens without killing them, so no callbacks run. One that the caller still holds
// stays active but is no longer advanced by Update.
void Tweens::Reset() {
    S().tweens.clear();
    S().defaultEase = Ease::OutQuad;
}

std::shared_ptr<ValueTween<glm::vec3>> Tweens::Move(Transform* t, glm::vec3 end, float duration) {
    return Make<glm::vec3>(t, [t] { return t->position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, end,
                           duration);
}
// Reads the whole position again at each write and replaces only x. That lets MoveX, MoveY and
// MoveZ run on one object together, and leaves other movement along y and z intact.
std::shared_ptr<ValueTween<float>> Tweens::MoveX(Transform* t, float end, float duration) {
    return Make<float>(t, [t] { return t->position().x; },
                       [t](const float& v) {
                           glm::vec3 p = t->position();
                           p.x = v;
                           t->SetPosition(p);
                       },
                       end, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::MoveY(Transform* t, float end, float duration) {
    return Make<float>(t, [t] { return t->position().y; },
                       [t](const float& v) {
                           glm::vec3 p = t->position();
                           p.y = v;
                           t->SetPosition(p);
                       },
                       end, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::MoveZ(Transform* t, float end, float duration) {
    return Make<float>(t, [t] { return t->position().z; },
                       [t](const float& v) {
                           glm::vec3 p = t->position();
                           p.z = v;
                           t->SetPosition(p);
                       },
                       end, duration);
}
// Reads and writes relative to the parent, so the object still follows a parent that moves during
// the tween.
std::shared_ptr<ValueTween<glm::vec3>> Tweens::LocalMove(Transform* t, glm::vec3 end, float duration) {
    return Make<glm::vec3>(t, [t] { return t->localPosition(); },
                           [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, duration);
}
// Replaces one component of a freshly read position, as MoveX does, but in the parent's space.
std::shared_ptr<ValueTween<float>> Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return Make<float>(t, [t] { return t->localPosition().x; },
                       [t](const float& v) {
                           glm::vec3 p = t->localPosition();
                           p.x = v;
                           t->SetLocalPosition(p);
                       },
                       end, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return Make<float>(t, [t] { return t->localPosition().y; },
                       [t](const float& v) {
                           glm::vec3 p = t->localPosition();
                           p.y = v;
                           t->SetLocalPosition(p);
                       },
                       end, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::LocalMoveZ(Transform* t, float end, float duration) {
    return Make<float>(t, [t] { return t->localPosition().z; },
                       [t](const float& v) {
                           glm::vec3 p = t->localPosition();
                           p.z = v;
                           t->SetLocalPosition(p);
                       },
                       end, duration);
}

// Does not need Make: the PathTween constructor sets the life watch and the target itself.
std::shared_ptr<PathTween> Tweens::Path(Transform* t, std::vector<glm::vec3> waypoints, float duration) {
    auto p = std::make_shared<PathTween>(t, std::move(waypoints), duration, PathSpace::World);
    Add(p);
    return p;
}
// The waypoints are taken in the parent's space, as is the start point.
std::shared_ptr<PathTween> Tweens::LocalPath(Transform* t, std::vector<glm::vec3> waypoints, float duration) {
    auto p = std::make_shared<PathTween>(t, std::move(waypoints), duration, PathSpace::Local);
    Add(p);
    return p;
}

// Fast turns the angles into a quaternion, which cannot hold whole turns: (0, 360, 0) is then the
// same orientation as (0, 0, 0). The other modes move the angles as numbers, so the same input
// makes a full turn.
TweenHandle Tweens::Rotate(Transform* t, glm::vec3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return RotateQuaternion(t, Transform::FromEuler(endEuler), duration);
    auto e = std::make_shared<EulerTween>(t, endEuler, duration, false, mode == RotateMode::LocalAxisAdd);
    Add(e);
    return e;
}

// Chooses between the modes as Rotate does, but on the local rotation, so a turning parent still
// carries the object along.
TweenHandle Tweens::LocalRotate(Transform* t, glm::vec3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotateQuaternion(t, Transform::FromEuler(endEuler), duration);
    auto e = std::make_shared<EulerTween>(t, endEuler, duration, true, mode == RotateMode::LocalAxisAdd);
    Add(e);
    return e;
}

std::shared_ptr<ValueTween<glm::quat>> Tweens::RotateQuaternion(Transform* t, glm::quat end, float duration) {
    return Make<glm::quat>(t, [t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, end,
                           duration);
}

std::shared_ptr<ValueTween<glm::quat>> Tweens::LocalRotateQuaternion(Transform* t, glm::quat end, float duration) {
    return Make<glm::quat>(t, [t] { return t->localRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); },
                           end, duration);
}

// The end rotation is worked out at this call, from the position t has now. Movement during a
// delay or the tween itself does not change where it will face.
std::shared_ptr<ValueTween<glm::quat>> Tweens::LookAt(Transform* t, glm::vec3 towards, float duration, glm::vec3 up) {
    glm::vec3 dir = towards - t->position();
    glm::quat end = t->rotation();
    // A point at the object's own position gives no direction to normalise; the end then stays the
    // current rotation.
    if (glm::length(dir) > 1e-6f) end = glm::quatLookAtLH(glm::normalize(dir), up);
    return RotateQuaternion(t, end, duration);
}

std::shared_ptr<ValueTween<glm::vec3>> Tweens::Scale(Transform* t, glm::vec3 end, float duration) {
    return Make<glm::vec3>(t, [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); },
                           end, duration);
}
// Uses the one factor on all three axes: 2 becomes (2, 2, 2).
std::shared_ptr<ValueTween<glm::vec3>> Tweens::Scale(Transform* t, float end, float duration) {
    return Scale(t, glm::vec3(end), duration);
}

// The seed is drawn from the shared random source when the shake is created, not when it starts,
// so the order of these calls decides which seed each shake gets.
std::shared_ptr<ShakeTween> Tweens::ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato,
                                                  float randomness, bool snapping, bool fadeOut,
                                                  ShakeRandomnessMode mode) {
    auto s = std::make_shared<ShakeTween>(t, ShakeKind::Position, duration, strength, vibrato, randomness, snapping,
                                          fadeOut, Random::Source().NextU32(), mode);
    Add(s);
    return s;
}
std::shared_ptr<ShakeTween> Tweens::ShakeRotation(Transform* t, float duration, glm::vec3 strength, int vibrato,
                                                  float randomness, bool fadeOut, ShakeRandomnessMode mode) {
    // The false is snapping, which rounds offsets to whole numbers and is offered for positions
    // only.
    auto s = std::make_shared<ShakeTween>(t, ShakeKind::Rotation, duration, strength, vibrato, randomness, false,
                                          fadeOut, Random::Source().NextU32(), mode);
    Add(s);
    return s;
}
std::shared_ptr<ShakeTween> Tweens::ShakeScale(Transform* t, float duration, glm::vec3 strength, int vibrato,
                                               float randomness, bool fadeOut, ShakeRandomnessMode mode) {
    // Snapping stays off here as well: a scale offset of 0.3 would round to 0 and vanish.
    auto s = std::make_shared<ShakeTween>(t, ShakeKind::Scale, duration, strength, vibrato, randomness, false,
                                          fadeOut, Random::Source().NextU32(), mode);
    Add(s);
    return s;
}

// This and the other To overloads set neither a life watch nor a target. Whatever the two
// functions refer to has to outlive the tween, or the caller has to kill it in time; Kill(target)
// finds it only after SetTarget.
std::shared_ptr<ValueTween<float>> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                              float end, float duration) {
    // Wraps the caller's by-value setter in the const-reference form that ValueTween takes; the
    // lambda owns the setter from then on.
    auto t = std::make_shared<ValueTween<float>>(std::move(getter),
                                                 [s = std::move(setter)](const float& v) { s(v); }, end, duration);
    Add(t);
    return t;
}
std::shared_ptr<ValueTween<glm::vec2>> Tweens::To(std::function<glm::vec2()> getter,
                                                  std::function<void(glm::vec2)> setter, glm::vec2 end,
                                                  float duration) {
    auto t = std::make_shared<ValueTween<glm::vec2>>(std::move(getter),
                                                     [s = std::move(setter)](const glm::vec2& v) { s(v); }, end,
                                                     duration);
    Add(t);
    return t;
}
std::shared_ptr<ValueTween<glm::vec3>> Tweens::To(std::function<glm::vec3()> getter,
                                                  std::function<void(glm::vec3)> setter, glm::vec3 end,
                                                  float duration) {
    auto t = std::make_shared<ValueTween<glm::vec3>>(std::move(getter),
                                                     [s = std::move(setter)](const glm::vec3& v) { s(v); }, end,
                                                     duration);
    Add(t);
    return t;
}
std::shared_ptr<ValueTween<Color>> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                                              Color end, float duration) {
    auto t = std::make_shared<ValueTween<Color>>(std::move(getter),
                                                 [s = std::move(setter)](const Color& v) { s(v); }, end, duration);
    Add(t);
    return t;
}

// Runs the callback as the completion of a DelayTween. Killing the handle without completing
// cancels the call, while Complete() makes it at once. A delay of 0 or less fires on the tween's
// first Advance, not inside this function.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto t = std::make_shared<DelayTween>(delay);
    // Set up before Add, so the tween enters the list with its clock and callback in place.
    t->SetEase(Ease::Linear)->SetUpdate(ignoreTimeScale)->OnComplete(std::move(callback));
    Add(t);
    return t;
}

} // namespace Engine
