/*
 * Runs a single tween from its delay to its end. Advance waits out the delay, calls Startup, adds
 * time to position_ and wraps it at each loop; Evaluate then turns position_ into an eased
 * fraction for Apply. Finish and Kill end the tween, and killed_ guards both so that the kill
 * callback runs at most once.
 */
#include "Engine/Tween/Tween.h"

#include <utility>

#include "Engine/Tween/Tweens.h"

namespace Engine {

Tween* Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Eased prefers a curve, so an old one would hide the new ease.
    curve_.reset();
    return this;
}
Tween* Tween::SetEase(const AnimationCurve& curve) {
    curve_ = std::make_shared<AnimationCurve>(curve);
    return this;
}
Tween* Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return this;
}
Tween* Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return this;
}
Tween* Tween::SetSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    return this;
}
Tween* Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return this;
}
Tween* Tween::SetTarget(const void* target) {
    target_ = target;
    return this;
}
Tween* Tween::SetId(int id) {
    id_ = id;
    return this;
}
Tween* Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return this;
}
Tween* Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return this;
}
Tween* Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return this;
}
Tween* Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return this;
}
Tween* Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return this;
}

void Tween::WatchLife(const Object* obj) {
    // Tells a tween that was given no object, which can never lose it, from one whose object has
    // gone.
    watchesLife_ = obj != nullptr;
    life_ = obj ? obj->lifeToken() : nullptr;
}

bool Tween::TargetLost() const { return watchesLife_ && (!life_ || !life_->alive); }

float Tween::Eased(float fraction) const {
    if (curve_) return curve_->Evaluate(fraction);
    return EaseValue(ease_ == Ease::Unset ? Tweens::defaultEase() : ease_, fraction);
}

void Tween::Evaluate() {
    float f = duration_ > 0 ? position_ / duration_ : 1.0f;
    if (f > 1.0f) f = 1.0f;
    // Odd loops run backwards, so a Yoyo with two loops ends at its start value.
    if (loopType_ == LoopType::Yoyo && (completedLoops_ & 1)) f = 1.0f - f;
    Apply(Eased(f));
}

void Tween::Advance(float dt) {
    if (killed_ || paused_) return;
    // Keep this tween alive through its own callbacks, which may drop the last handle.
    auto self = shared_from_this();
    if (TargetLost()) {
        Finish(false);
        return;
    }
    if (!started_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Time beyond the delay is not lost: with a delay of 0.5, steps of 0.4 and 0.2 start the
        // tween 0.1 seconds in.
        dt = delayElapsed_ - delay_;
        started_ = true;
        const float distance = Startup();
        // Until now duration_ held a speed: a distance of 10 at 5 per second becomes 2 seconds. A
        // speed of 0 gives a duration of 0, which ends in this same call.
        if (speedBased_) duration_ = duration_ > 0 ? distance / duration_ : 0;
        if (onStart_) onStart_();
        if (killed_) return;
    }
    position_ += dt;
    // One long step can finish several loops: an endless tween of 1 second at position 2.5 wraps
    // twice and goes on from 0.5. The last loop is left to the block below.
    while (duration_ > 0 && position_ >= duration_ && (loops_ < 0 || completedLoops_ < loops_ - 1)) {
        position_ -= duration_;
        ++completedLoops_;
        if (onStepComplete_) onStepComplete_();
        if (killed_) return;
    }
    if (duration_ <= 0 || position_ >= duration_) {
        position_ = duration_;
        Evaluate();
        if (onUpdate_) onUpdate_();
        if (!killed_) Finish(true);
        return;
    }
    Evaluate();
    if (onUpdate_) onUpdate_();
}

void Tween::Finish(bool runCallbacks) {
    if (killed_) return;
    // Set before the callbacks, so a Kill made from inside them returns at once.
    killed_ = true;
    if (runCallbacks) {
        completed_ = true;
        if (onComplete_) onComplete_();
    }
    if (onKill_) onKill_();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    auto self = shared_from_this();
    if (complete && !TargetLost()) {
        // The end value may depend on what Startup reads, so it has to run even when the delay has
        // not ended. onStart_ is not called on this path.
        if (!started_) {
            started_ = true;
            const float distance = Startup();
            if (speedBased_) duration_ = duration_ > 0 ? distance / duration_ : 0;
        }
        // Evaluate needs the last loop's parity to choose the right end for Yoyo.
        if (loops_ > 0) completedLoops_ = loops_ - 1;
        position_ = duration_;
        Evaluate();
        Finish(true);
        return;
    }
    // No Apply here: the value stays where the last step left it.
    killed_ = true;
    if (onKill_) onKill_();
}

} // namespace Engine
