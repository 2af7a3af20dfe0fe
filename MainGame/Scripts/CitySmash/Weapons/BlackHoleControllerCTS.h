#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Object.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace Engine

namespace CitySmash {

// The black hole: it opens at the tapped point, pulls in and swallows what is loose around it,
// gnaws at the buildings and eats a widening ball out of the ground.
class BlackHoleControllerCTS : public BaseWeaponController {
public:
    static constexpr float kOpenDelay = 0.2f;
    static constexpr float kCloseSeconds = 0.8f;
    static constexpr float kBiteStep = 0.05f;

    float radius = 20;
    float durationScale = 1;
    float timeActive = 8;
    int totalFrameDelayAttrackGround = 10;
    float radiusDestroy = 2;
    std::vector<Engine::Transform*> trChilds;
    Engine::Coroutine corouAttract;

    // The radius of the n-th ground bite (from 1), or 0 once it would reach the pull radius.
    static float BiteRadius(float radius, int n) {
        const float r = kBiteStep * radius * float(n);
        return r < radius ? r : 0;
    }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ieLife();
    Engine::Routine iePull();
    void PullStep();
    void Pull(Engine::Rigidbody& body, const glm::vec3& from) const;
    bool Swallowable(const Engine::Collider& collider) const;

    std::vector<glm::vec3> fullScale_;
    std::vector<Engine::ObjectRef<Engine::Collider>> found_;
    int frames_ = 0;
    int bites_ = 0;
};

} // namespace CitySmash
