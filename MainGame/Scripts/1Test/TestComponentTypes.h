#pragma once

// Registers the developer test components under their class names.
class TestComponentTypes {
public:
    static void Register();
};
