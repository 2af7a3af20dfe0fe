#pragma once

class GameEvents;

namespace CitySmash {

// What the city actors use of the shell, tolerant of a world without one (benchmarks, tools).
class CityShell {
public:
    // The event hub, or none.
    static GameEvents* Events();
    // The live fire count of the shared state, or none.
    static int* FireCount();
};

} // namespace CitySmash
