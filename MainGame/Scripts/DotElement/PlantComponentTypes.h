#pragma once

// Registers the life box's plants, seeds, liana parts, bombs and viruses with the template
// registry. Safe to call more than once.
class PlantComponentTypes {
public:
    static void Register();
};
