#pragma once

// Registers the shell's screens, popups, scene managers and mode managers with the template
// registry, after the shell's foundations. Safe to call more than once.
class ScreenComponentTypes {
public:
    static void Register();
};
