#pragma once

// Registers the planet mode's components for scene and template files.
class PlanetComponentTypes {
public:
    static void Register();
};
