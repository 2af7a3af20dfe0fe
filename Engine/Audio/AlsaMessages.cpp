#include "Engine/Audio/AlsaMessages.h"

#include <dlfcn.h>

namespace Engine {
namespace {
// ALSA's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void Quiet(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void AlsaMessages::Silence() {
    static bool done = false;
    if (done) return;
    done = true;
    // The library stays loaded for the process's life: SDL's own dlopen then finds this one,
    // with the handler set.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quiet);
}

} // namespace Engine
