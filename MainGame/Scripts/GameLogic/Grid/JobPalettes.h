#pragma once

#include <array>
#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/PaletteView.h"

// The palette copies the simulation pass draws from, one per kind that a rule colours.
struct JobPalettes {
    PaletteView Color32Air; // air
    PaletteView Color32Water; // water
    PaletteView Color32Fire; // fire
    PaletteView Color32Vapor; // vapor
    PaletteView Color32Diamond; // diamond
    PaletteView Color32Wood; // wood
    PaletteView Color32Ash; // ash
    PaletteView Color32Brick; // brick
    PaletteView Color32Acid; // acid
    PaletteView Color32Sand; // sand
    PaletteView Color32Ice; // ice
    PaletteView Color32Snow; // snow
    PaletteView Color32Spark; // spark
    PaletteView Color32Soil; // soil
    PaletteView Color32Grass; // sproutGrass
    PaletteView Color32Flower; // sproutFlower
    PaletteView Color32Lava; // lava
    PaletteView Color32Thunder; // thunder
    PaletteView Color32Gunpowder; // gunpowder
    PaletteView Color32Petrol; // petrol
    PaletteView Color32Methane; // methane
    PaletteView Color32FireworkPowder; // fireworkPowder
    PaletteView Color32Firework; // fireWork
    PaletteView Color32Neon; // neon
    PaletteView Color32Liana; // sproutLiana
    PaletteView Color32NaOH; // NaOH
    PaletteView Color32NaCl; // NaCl
    PaletteView Color32Rust; // rust
    PaletteView Color32Lotus; // lotus
    PaletteView Color32LotusLeaf; // lotusLeaf
    PaletteView Color32SproutLotus; // sproutLotus
    PaletteView Color32Nitrogen; // Nitrogen
    PaletteView Color32Glass; // glass
    PaletteView Color32MeltingGlass; // meltingGlass
    PaletteView Color32Flame; // flame
    PaletteView Color32Mercury; // mercury
    PaletteView Color32MercuryVapor; // mercuryVapor
    PaletteView Color32Rot; // rot
    PaletteView Color32RotSpore; // rotSpore
    PaletteView Color32DryIce; // dryIce
    PaletteView Color32CarbonDioxide; // carbonDioxide
    PaletteView Color32Phosphorus; // phosphorus
    PaletteView Color32Antimatter; // antimatter
    PaletteView Color32Quicklime; // quicklime
    PaletteView Color32SlakedLime; // slakedLime
    PaletteView Color32Magnet; // magnet
    PaletteView Color32IronFilings; // ironFilings
    PaletteView Color32Mushroom; // mushroom
    PaletteView Color32Hyacinth; // hyacinth
    PaletteView Color32HyacinthSeed; // hyacinthSeed
    PaletteView Color32UvLamp; // uvLamp
    PaletteView Color32Fluorite; // fluorite
    PaletteView Color32Magnesium; // magnesium
    PaletteView Color32Coal; // coal

    struct Field {
        PaletteView JobPalettes::*member;
        ElementType kind;
        const char* name;
    };
    static constexpr int32_t kFieldCount = 54;
    // Every field with the kind whose palette it copies, in declaration order.
    static const std::array<Field, kFieldCount>& Fields();
};
