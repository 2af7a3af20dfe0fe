#pragma once

// Registers the shell's component types with the template registry, so that object templates
// and scenes can name them. Safe to call more than once.
class ShellComponentTypes {
public:
    static void Register();
};
