#pragma once

namespace CitySmash {

// Registers the city objects' component types (buildings, traffic, animals, effects) with the
// template registry and hooks the cars and animals into the blast sweep. Safe to call more than
// once.
class CityObjectComponentTypes {
public:
    static void Register();
};

} // namespace CitySmash
