#pragma once

namespace CitySmash {

// Registers the city objects' component types (buildings, traffic, animals, effects) with the
// template registry. Safe to call more than once.
class CityObjectComponentTypes {
public:
    static void Register();
};

} // namespace CitySmash
