#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
} // namespace Engine

namespace CitySmash {

// The cars and animals a black hole has swallowed. They belong to the map, so they are hidden
// rather than handed to the pool (which would destroy them); the next city restart shows them
// again in their start state.
class SwallowedActors {
public:
    static void Hide(Engine::GameObject* actor);
    static int hiddenCount();

private:
    void Restore();
    static SwallowedActors& Get();

    std::vector<Engine::ObjectRef<Engine::GameObject>> hidden_;
};

} // namespace CitySmash
