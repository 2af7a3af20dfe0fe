#pragma once

// Registers the planet mode's weapon, bullet and effect components for templates and the
// weapons' start calls in the spawn table.
class WeaponComponentTypes {
public:
    static void Register();
    // Bullets meet the planet but no weapon and no other bullet; debris meets no projectile.
    // Set when the first weapon, bullet or ball of the mode becomes active (and again after
    // Physics::ResetForTesting puts the matrix back); a matrix already set is left alone.
    static void SetLayerCollisions();
};
