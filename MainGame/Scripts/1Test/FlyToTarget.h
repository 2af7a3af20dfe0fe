#pragma once
#include <glm/vec3.hpp>

// What the explosion test needs of the meteor it drops: a component that starts a flight to a
// point when asked. The city's meteor weapon answers it; the test scene uses TestMeteor.
class FlyToTarget {
public:
    virtual ~FlyToTarget() = default;
    virtual void StartFly(const glm::vec3& target) = 0;
};
