#include "Engine/Jobs/JobSystem.h"

#include <thread>

namespace Engine {

JobPool& JobSystem::Pool() {
    // The caller works on parallel-for batches too, so it counts as one of the threads.
    static JobPool pool(static_cast<int>(std::thread::hardware_concurrency()) - 1);
    return pool;
}

} // namespace Engine
