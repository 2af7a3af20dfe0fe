#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/vec4.hpp>

namespace Engine {

class Sprite;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Active, Sprite, Color };

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// Keyframes of one property of one object, found by its path from the animated object ("" is
// the object itself, "Body/Arm" a descendant). Vectors and colours are interpolated linearly;
// the active flag and the sprite step at each key.
struct AnimationCurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    struct Key {
        float time = 0;
        glm::vec4 value{0};
        std::shared_ptr<Sprite> sprite;
    };
    std::vector<Key> keys;

    glm::vec4 Sample(float time) const;
    const Key* StepKey(float time) const;
};

// A clip: curves, events and a length, read from JSON:
// {"length": 1, "loop": true, "curves": [{"path": "Arm", "property": "localPosition",
//   "keys": [{"t": 0, "v": [0, 0, 0]}, ...]}], "events": [{"time": 0.5, "function": "Hit"}]}
// Properties: localPosition, localEulerAngles (or rotation), localScale, active, sprite (a
// sprite resource path), color.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // False (and logged) on malformed JSON.
    static std::shared_ptr<AnimationClip> Parse(std::string_view json, std::string name = {});
};

} // namespace Engine
