#pragma once

// The start calls of this folder's weapons in the planet mode's spawn table: what each weapon
// does once the table has placed it (the black hole starts on its own activation).
class WeaponStartCalls {
public:
    static void Register();
};
