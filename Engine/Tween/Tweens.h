#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Tween/PathTween.h"
#include "Engine/Tween/ShakeTween.h"
#include "Engine/Tween/Tween.h"
#include "Engine/Tween/ValueTween.h"

namespace Engine {

class Transform;

enum class RotateMode {
    Fast,           // the short way to the end rotation
    FastBeyond360,  // Euler angles moved as numbers, so 720 turns twice
    LocalAxisAdd,   // the angles are added around the object's own axes
};

// Makes tweens and runs them once per frame (after the per-frame step, before routines resume),
// in game time unless a tween asks for real time. Tweens on transforms target the Transform,
// so Kill(transform) ends them.
class Tweens {
public:
    // --- Transforms ---
    static std::shared_ptr<ValueTween<glm::vec3>> Move(Transform* t, glm::vec3 end, float duration);
    static std::shared_ptr<ValueTween<float>> MoveX(Transform* t, float end, float duration);
    static std::shared_ptr<ValueTween<float>> MoveY(Transform* t, float end, float duration);
    static std::shared_ptr<ValueTween<float>> MoveZ(Transform* t, float end, float duration);
    static std::shared_ptr<ValueTween<glm::vec3>> LocalMove(Transform* t, glm::vec3 end, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveX(Transform* t, float end, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveY(Transform* t, float end, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveZ(Transform* t, float end, float duration);
    static std::shared_ptr<PathTween> Path(Transform* t, std::vector<glm::vec3> waypoints, float duration);
    static std::shared_ptr<PathTween> LocalPath(Transform* t, std::vector<glm::vec3> waypoints, float duration);
    // End rotation as Euler degrees (z, x, y order).
    static TweenHandle Rotate(Transform* t, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, glm::vec3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<ValueTween<glm::quat>> RotateQuaternion(Transform* t, glm::quat end, float duration);
    // The local rotation to `end`, the short way.
    static std::shared_ptr<ValueTween<glm::quat>> LocalRotateQuaternion(Transform* t, glm::quat end, float duration);
    // Turns the forward axis towards a world point.
    static std::shared_ptr<ValueTween<glm::quat>> LookAt(Transform* t, glm::vec3 towards, float duration,
                                                         glm::vec3 up = {0, 1, 0});
    static std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform* t, glm::vec3 end, float duration);
    static std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform* t, float end, float duration);
    static std::shared_ptr<ShakeTween> ShakePosition(Transform* t, float duration, glm::vec3 strength,
                                                     int vibrato = 10, float randomness = 90,
                                                     bool snapping = false, bool fadeOut = true,
                                                     ShakeRandomnessMode mode = ShakeRandomnessMode::Harmonic);
    static std::shared_ptr<ShakeTween> ShakeRotation(Transform* t, float duration, glm::vec3 strength,
                                                     int vibrato = 10, float randomness = 90, bool fadeOut = true,
                                                     ShakeRandomnessMode mode = ShakeRandomnessMode::Harmonic);
    static std::shared_ptr<ShakeTween> ShakeScale(Transform* t, float duration, glm::vec3 strength,
                                                  int vibrato = 10, float randomness = 90, bool fadeOut = true,
                                                  ShakeRandomnessMode mode = ShakeRandomnessMode::Harmonic);

    // --- Anything with a getter and a setter ---
    static std::shared_ptr<ValueTween<float>> To(std::function<float()> getter, std::function<void(float)> setter,
                                                 float end, float duration);
    static std::shared_ptr<ValueTween<glm::vec2>> To(std::function<glm::vec2()> getter,
                                                     std::function<void(glm::vec2)> setter, glm::vec2 end,
                                                     float duration);
    static std::shared_ptr<ValueTween<glm::vec3>> To(std::function<glm::vec3()> getter,
                                                     std::function<void(glm::vec3)> setter, glm::vec3 end,
                                                     float duration);
    static std::shared_ptr<ValueTween<Color>> To(std::function<Color()> getter, std::function<void(Color)> setter,
                                                 Color end, float duration);

    // --- Objects with color()/SetColor() (sprite renderers, images, texts) ---
    template <class G>
    static std::shared_ptr<ValueTween<Color>> ColorTo(G* target, Color end, float duration) {
        auto t = std::make_shared<ValueTween<Color>>([target] { return target->color(); },
                                                     [target](const Color& c) { target->SetColor(c); }, end, duration);
        t->Watch(target);
        t->SetTarget(target);
        Add(t);
        return t;
    }
    // The alpha alone.
    template <class G>
    static std::shared_ptr<ValueTween<float>> Fade(G* target, float endAlpha, float duration) {
        auto t = std::make_shared<ValueTween<float>>([target] { return target->color().a; },
                                                     [target](const float& a) {
                                                         Color c = target->color();
                                                         c.a = a;
                                                         target->SetColor(c);
                                                     },
                                                     endAlpha, duration);
        t->Watch(target);
        t->SetTarget(target);
        Add(t);
        return t;
    }
    // Images: fillAmount()/SetFillAmount().
    template <class I>
    static std::shared_ptr<ValueTween<float>> FillAmount(I* image, float end, float duration) {
        auto t = std::make_shared<ValueTween<float>>([image] { return image->fillAmount(); },
                                                     [image](const float& v) { image->SetFillAmount(v); }, end,
                                                     duration);
        t->Watch(image);
        t->SetTarget(image);
        Add(t);
        return t;
    }

    // UI rectangles (anchoredPosition()/SetAnchoredPosition(), sizeDelta()/SetSizeDelta()).
    // They target the object's Transform, like the other movements, so Kill(transform) ends them.
    template <class R>
    static std::shared_ptr<ValueTween<glm::vec2>> AnchorPos(R* rect, glm::vec2 end, float duration) {
        auto t = std::make_shared<ValueTween<glm::vec2>>([rect] { return rect->anchoredPosition(); },
                                                         [rect](const glm::vec2& v) { rect->SetAnchoredPosition(v); },
                                                         end, duration);
        return OnRect(t, rect);
    }
    template <class R>
    static std::shared_ptr<ValueTween<float>> AnchorPosX(R* rect, float end, float duration) {
        auto t = std::make_shared<ValueTween<float>>([rect] { return rect->anchoredPosition().x; },
                                                     [rect](const float& v) {
                                                         rect->SetAnchoredPosition({v, rect->anchoredPosition().y});
                                                     },
                                                     end, duration);
        return OnRect(t, rect);
    }
    template <class R>
    static std::shared_ptr<ValueTween<float>> AnchorPosY(R* rect, float end, float duration) {
        auto t = std::make_shared<ValueTween<float>>([rect] { return rect->anchoredPosition().y; },
                                                     [rect](const float& v) {
                                                         rect->SetAnchoredPosition({rect->anchoredPosition().x, v});
                                                     },
                                                     end, duration);
        return OnRect(t, rect);
    }
    template <class R>
    static std::shared_ptr<ValueTween<glm::vec2>> SizeDelta(R* rect, glm::vec2 end, float duration) {
        auto t = std::make_shared<ValueTween<glm::vec2>>([rect] { return rect->sizeDelta(); },
                                                         [rect](const glm::vec2& v) { rect->SetSizeDelta(v); }, end,
                                                         duration);
        return OnRect(t, rect);
    }

    // Calls back after a delay (game time unless ignoreTimeScale).
    static TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // Kills every tween of a target; returns how many.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    static int activeCount();

    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

    // Adds a tween made elsewhere (and hooks the frame loop on first use).
    static void Add(const TweenHandle& tween);
    // One frame: game-time tweens by gameDelta, real-time ones by realDelta.
    static void Update(float gameDelta, float realDelta);
    // Drops every tween without callbacks and restores the default ease (tests).
    static void Reset();

private:
    // A UI rectangle's tween: it ends with the rectangle and is killed by its transform.
    template <class T, class R>
    static std::shared_ptr<T> OnRect(const std::shared_ptr<T>& t, R* rect) {
        t->Watch(rect);
        t->SetTarget(rect->transform());
        Add(t);
        return t;
    }

    static void Install();
};

} // namespace Engine
