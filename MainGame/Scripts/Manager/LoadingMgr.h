#pragma once
#include <functional>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"

// The loading scene's component: after a short wait it loads the game's scene.
class LoadingMgr : public Engine::Behaviour {
public:
    static inline std::string targetSceneName;
    static inline std::function<void()> actionInScene;
    static inline std::function<void()> actionOutScene;

    float timeFakeLoading = 0.6f;

    void Start() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    Engine::Routine LoadAsyncScene();
};
