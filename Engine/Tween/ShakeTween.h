#pragma once
#include <vector>
#include <glm/vec3.hpp>

#include "Engine/Tween/Tween.h"

namespace Engine {

class Transform;

enum class ShakeKind { Position, Rotation, Scale };
// Harmonic: each swing mostly reverses the last, its tilt mirrored, so the motion stays even.
// Full: each swing points anywhere within `randomness` degrees of the reverse of the last one,
// drawn uniformly over that cone.
enum class ShakeRandomnessMode { Harmonic, Full };

// Shakes a local position, rotation (Euler degrees) or scale around its start value and brings
// it back there at the end. `vibrato` is the number of direction changes per second;
// `randomness` (0..180 degrees) how far each new direction may turn from the last; fadeOut makes
// the swings shrink towards the end.
class ShakeTween : public Tween {
public:
    ShakeTween(Transform* transform, ShakeKind kind, float duration, glm::vec3 strength, int vibrato,
               float randomness, bool snapping, bool fadeOut, uint32_t seed,
               ShakeRandomnessMode mode = ShakeRandomnessMode::Harmonic);

protected:
    float Startup() override;
    void Apply(float eased) override;

private:
    Transform* transform_;
    ShakeKind kind_;
    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_, fadeOut_;
    uint32_t seed_;
    ShakeRandomnessMode mode_;
    glm::vec3 origin_{0};
    std::vector<glm::vec3> offsets_;  // the swing ends, the last one zero
};

} // namespace Engine
