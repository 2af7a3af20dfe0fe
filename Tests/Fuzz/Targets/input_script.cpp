// The input script reader: a script loaded, then polled frame by frame on the virtual clock
// until it has played every step (or 64 frames).
#include <vector>

#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Runtime/Runtime.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::ScriptedInputSource script;
    if (!script.Load(Fuzz::Text(data, size))) return 0;
    Engine::Runtime::Get().Reset();
    std::vector<Engine::InputEvent> events;
    for (int frame = 0; frame < 64 && !script.finished(); ++frame) {
        script.Poll(events);
        Engine::Runtime::Get().Step(0.25);
    }
    return 0;
}
