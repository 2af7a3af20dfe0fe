#pragma once

// Registers the planet mode's weapon, bullet and effect components for templates and sets the
// collision matrix of their layers.
class WeaponComponentTypes {
public:
    static void Register();
    // Bullets meet the planet but no weapon and no other bullet; debris meets no projectile.
    // Physics::ResetForTesting puts the matrix back, so tests call this again after it.
    static void SetLayerCollisions();
};
