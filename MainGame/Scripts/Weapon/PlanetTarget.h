#pragma once
#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class BlockTerrain;
}

// What the planet's weapons dig into: the planet's terrain and the mode's one ball removal.
// The planet manager binds both; weapons reach the planet only through here, so they work the
// same against any terrain a test or a tool binds.
class PlanetTarget {
public:
    using DestroyAction = std::function<void(const glm::vec3& _posDestroy, float _radius, bool _isRefresh)>;
    using RefreshAction = std::function<void()>;

    // `refresh` stands in for the terrain's own refresh when given.
    static void Bind(Engine::BlockTerrain* terrain, DestroyAction destroyAtPos, RefreshAction refresh = nullptr);
    // Forgets the binding when `terrain` is the one bound (a manager going away). A destroyed
    // terrain is never reached.
    static void Unbind(const Engine::BlockTerrain* terrain);

    // The planet's terrain, or none when no planet is bound.
    static Engine::BlockTerrain* terrain();
    // Removes the ball of blocks around a position; nothing when no planet is bound.
    static void DestroyAtPos(const glm::vec3& _posDestroy, float _radius, bool _isRefresh);
    // Rebuilds the changed chunks of the bound terrain.
    static void Refresh();
};
