#pragma once

// Registers the planet mode's creature weapons and their bullets, and their animation events.
class CreatureWeaponComponentTypes {
public:
    static void Register();
};
