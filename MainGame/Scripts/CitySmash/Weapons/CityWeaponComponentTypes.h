#pragma once

namespace CitySmash {

// Registers the city weapons' components with the component registry.
class CityWeaponComponentTypes {
public:
    static void Register();
};

} // namespace CitySmash
