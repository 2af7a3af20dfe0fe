#pragma once
#include <functional>
#include <memory>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Object.h"
#include "Engine/Tween/Ease.h"

namespace Engine {

enum class LoopType { Restart, Yoyo };

// One running tween: a delay, a duration (or a speed), an ease or a curve, loops and callbacks.
// Setters return the tween so they chain: Tweens::Move(tr, p, 1)->SetEase(Ease::Linear)->...
// The start value is read when the delay ends. A tween whose target object is destroyed ends
// quietly; one on an inactive object goes on.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween* SetEase(Ease ease);
    // An easing curve over [0, 1] (its value at 1 is the end).
    Tween* SetEase(const AnimationCurve& curve);
    Tween* SetDelay(float seconds);
    // loops: -1 for endless; 1 (or 0) plays once.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given is then a speed: units (degrees for rotations) per second.
    Tween* SetSpeedBased(bool speedBased = true);
    // Real time (unaffected by the time scale) when true; game time otherwise.
    Tween* SetUpdate(bool ignoreTimeScale);
    // Tweens::Kill(target) finds tweens by this (the built-in tweens set it to their object).
    Tween* SetTarget(const void* target);
    Tween* SetId(int id);
    Tween* OnStart(std::function<void()> callback);
    Tween* OnUpdate(std::function<void()> callback);
    // After each loop but the last.
    Tween* OnStepComplete(std::function<void()> callback);
    Tween* OnComplete(std::function<void()> callback);
    Tween* OnKill(std::function<void()> callback);

    // complete: jump to the end value and run the completion callback first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool IsComplete() const { return completed_; }
    // The duration of one loop (after a speed-based tween started, the measured one).
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    int CompletedLoops() const { return completedLoops_; }
    // Seconds into the current loop.
    float Elapsed() const { return position_; }
    const void* target() const { return target_; }
    int id() const { return id_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }

    // Advances by the given seconds (the manager calls it with the right clock).
    void Advance(float dt);

protected:
    Tween() = default;
    // Reads start values; for speed-based tweens returns the distance to cover (else ignored).
    virtual float Startup() { return 0; }
    // Sets the value for an eased fraction.
    virtual void Apply(float eased) = 0;
    // True when the target is gone.
    bool TargetLost() const;
    void WatchLife(const Object* obj);
    float Eased(float fraction) const;

    float duration_ = 0;
    bool speedBased_ = false;

private:
    friend class Tweens;
    void Finish(bool runCallbacks);
    void Evaluate();

    Ease ease_ = Ease::Unset;
    std::shared_ptr<AnimationCurve> curve_;
    float delay_ = 0, delayElapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool ignoreTimeScale_ = false;
    const void* target_ = nullptr;
    int id_ = 0;
    std::shared_ptr<detail::LifeToken> life_;
    bool watchesLife_ = false;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
    bool started_ = false, killed_ = false, paused_ = false, completed_ = false;
    float position_ = 0;
    int completedLoops_ = 0;
};

using TweenHandle = std::shared_ptr<Tween>;

} // namespace Engine
