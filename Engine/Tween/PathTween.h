#pragma once
#include <vector>
#include <glm/vec3.hpp>

#include "Engine/Tween/Tween.h"

namespace Engine {

class Transform;

enum class PathSpace { World, Local };

// A move through waypoints along a Catmull-Rom curve that starts at the object's position.
// The curve is measured with 10 subdivisions per segment, so the eased fraction is a fraction of
// its length and a speed-based path keeps its speed along it.
class PathTween : public Tween {
public:
    PathTween(Transform* transform, std::vector<glm::vec3> waypoints, float duration, PathSpace space);

    // Turns the object along the path; `forwardAxis` is the object's axis that points ahead.
    PathTween* SetOrientToPath(bool orient = true, glm::vec3 forwardAxis = {0, 0, 1}, glm::vec3 up = {0, 1, 0});
    float pathLength() const { return length_; }
    // A point at a fraction of the length (after start-up).
    glm::vec3 PointAt(float fraction) const;

protected:
    float Startup() override;
    void Apply(float eased) override;

private:
    glm::vec3 SegmentPoint(int segment, float t) const;

    Transform* transform_;
    std::vector<glm::vec3> waypoints_;
    PathSpace space_;
    std::vector<glm::vec3> points_;  // start plus waypoints
    std::vector<float> sampleLength_;  // cumulative length at each subdivision
    float length_ = 0;
    bool orient_ = false;
    glm::vec3 forwardAxis_{0, 0, 1}, up_{0, 1, 0};
};

} // namespace Engine
