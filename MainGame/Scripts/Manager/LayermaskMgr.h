#pragma once
#include <cstdint>
#include <string_view>

// The physics layers shared by all modes and the masks built from their names. The names are
// put into the runtime's layer table on first use (RegisterLayers), on free layers from 8 up.
class LayermaskMgr {
public:
    static constexpr std::string_view Layer_CorePlanet = "corePlanet";
    static constexpr std::string_view Layer_Weapon = "Weapon";
    static constexpr std::string_view Layer_Bullet = "Bullet";
    static constexpr std::string_view Layer_Element = "element";
    static constexpr std::string_view Layer_Human = "human";
    static constexpr std::string_view Layer_Flying = "flying";
    static constexpr std::string_view Layer_Tree = "tree";
    static constexpr std::string_view Layer_Spark = "spark";
    static constexpr std::string_view Layer_Gas = "gas";
    static constexpr std::string_view Layer_Solid = "solid";
    static constexpr std::string_view Layer_Liquid = "liquid";
    static constexpr std::string_view Layer_Fire = "fire";
    static constexpr std::string_view Layer_Powder = "powder";
    static constexpr std::string_view Layer_Animal = "animal";
    static constexpr std::string_view Layer_Debris = "debris";
    static constexpr std::string_view Layer_Ground = "ground";

    // Names every layer above that the table does not hold yet; returns false (and logs) when
    // the table has no free layer left for one.
    static bool RegisterLayers();

    static uint32_t maskCorePlanet();
    static uint32_t maskDebris();
    static uint32_t maskDebrisAndGround();
    static uint32_t maskElement();
    static uint32_t maskTriggerEraser();
    static uint32_t maskSolid();
    static uint32_t maskAnimal();
    static uint32_t maskWood();
    static uint32_t maskWater();

private:
    struct Masks;
    static const Masks& Get();
};
