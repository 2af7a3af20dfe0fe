#pragma once

namespace CitySmash {

// Registers the city weapons' components with the component registry and connects the area
// attacks to the city's cars and animals.
class CityWeaponComponentTypes {
public:
    static void Register();
};

} // namespace CitySmash
