#pragma once
#include <cstdint>
#include <string>

// What the command line asks of one run of the game.
struct AppOptions {
    bool headless = false;
    long long frames = -1;  // -1: until the player quits
    uint32_t seed = 1;
    std::string dataDir;
    std::string scene;  // empty: the start scene
};
