#pragma once

// Registers the city mode's components with the template reader.
class CityComponentTypes {
public:
    static void Register();
};
