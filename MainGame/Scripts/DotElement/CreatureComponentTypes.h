#pragma once

// Makes the life box's creatures (animals, humans) and pet food known to templates, with the
// animation events their clips call. Safe to call more than once.
class CreatureComponentTypes {
public:
    static void Register();
};
