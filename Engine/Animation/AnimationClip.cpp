/*
 * Reads animation clips from JSON and evaluates their curves at a given time. Parse converts each
 * key according to its curve's property, sorts keys and events by time, and turns any standard
 * exception on the way into a logged error and a null clip. Sample and StepKey both rely on that
 * sorting: the first blends neighbouring keys, the second holds a key until the next one.
 */
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Resources.h"

namespace Engine {
namespace {
// Several spellings lead to one property. An unknown one throws, which makes Parse reject the
// whole clip, not just the curve.
AnimatedProperty ParseProperty(const std::string& p) {
    if (p == "localPosition" || p == "position") return AnimatedProperty::LocalPosition;
    if (p == "localEulerAngles" || p == "rotation" || p == "localRotation") return AnimatedProperty::LocalEulerAngles;
    if (p == "localScale" || p == "scale") return AnimatedProperty::LocalScale;
    if (p == "active" || p == "isActive") return AnimatedProperty::Active;
    if (p == "sprite") return AnimatedProperty::Sprite;
    if (p == "color") return AnimatedProperty::Color;
    throw std::runtime_error("unknown property " + p);
}
} // namespace

glm::vec4 AnimationCurveBinding::Sample(float t) const {
    if (keys.empty()) return glm::vec4(0);
    // Times outside the keys take the nearest end's value. These two returns also ensure that the
    // search below finds a key with another before it, so it - 1 is valid.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key strictly after t. With keys at 0, 1 and 2 and t = 1.5, b is the key at
    // 2, a the key at 1, and f is 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (t - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

const AnimationCurveBinding::Key* AnimationCurveBinding::StepKey(float t) const {
    const Key* k = keys.empty() ? nullptr : &keys.front();
    for (const auto& key : keys) {
        // The small tolerance counts a key as reached when rounding leaves t just short of it.
        // Before the first key, the first one still applies.
        if (key.time <= t + 1e-6f) k = &key;
    }
    return k;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view json, std::string name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    try {
        auto doc = nlohmann::json::parse(json);
        clip->loop = doc.value("loop", false);
        float maxTime = 0;
        for (const auto& c : doc.value("curves", nlohmann::json::array())) {
            AnimationCurveBinding b;
            b.path = c.value("path", "");
            b.property = ParseProperty(c.at("property").get<std::string>());
            for (const auto& k : c.at("keys")) {
                AnimationCurveBinding::Key key;
                key.time = k.at("t").get<float>();
                const auto& v = k.at("v");
                if (b.property == AnimatedProperty::Sprite) {
                    const std::string path = v.get<std::string>();
                    // An empty path makes a key without a sprite, which clears the picture when it
                    // is applied.
                    key.sprite = path.empty() ? nullptr : Resources::Load<Sprite>(path);
                } else if (b.property == AnimatedProperty::Active) {
                    key.value.x = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
                } else {
                    // Colours start as opaque white, so [1, 0, 0] keeps an alpha of 1. Components
                    // past the fourth are ignored.
                    key.value = b.property == AnimatedProperty::Color ? glm::vec4(1) : glm::vec4(0);
                    for (size_t i = 0; i < v.size() && i < 4; ++i) key.value[static_cast<int>(i)] = v[i].get<float>();
                }
                maxTime = std::max(maxTime, key.time);
                b.keys.push_back(std::move(key));
            }
            // Stable, so keys with equal times keep their order in the document and the later one
            // wins in StepKey.
            std::stable_sort(b.keys.begin(), b.keys.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
            clip->curves.push_back(std::move(b));
        }
        for (const auto& e : doc.value("events", nlohmann::json::array())) {
            AnimationEvent ev;
            ev.time = e.at("time").get<float>();
            ev.functionName = e.at("function").get<std::string>();
            ev.stringParameter = e.value("string", "");
            ev.floatParameter = e.value("float", 0.0f);
            ev.intParameter = e.value("int", 0);
            maxTime = std::max(maxTime, ev.time);
            clip->events.push_back(std::move(ev));
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        // Without a given length the clip ends at its last key or event: keys up to 1.2 and an
        // event at 1.5 give 1.5.
        clip->length = doc.value("length", maxTime);
    } catch (const std::exception& ex) {
        Debug::LogError(std::string("AnimationClip: bad clip ") + clip->name + ": " + ex.what());
        return nullptr;
    }
    return clip;
}

} // namespace Engine
