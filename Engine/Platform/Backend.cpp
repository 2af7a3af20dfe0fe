/*
 * Creates the backend for a kind and tracks one current backend through a plain, non-owning
 * pointer. Creating one does not make it current; that takes a separate MakeCurrent call.
 */
#include "Engine/Platform/Backend.h"

#include "Engine/Platform/HeadlessBackend.h"
#include "Engine/Platform/SdlGlBackend.h"

namespace Engine {
namespace {
Backend* g_current = nullptr;
} // namespace

std::string_view BackendName(BackendKind kind) {
    switch (kind) {
        case BackendKind::Windowed: return "windowed";
        case BackendKind::Headless: return "headless";
        case BackendKind::Offscreen: return "offscreen";
    }
    return "?";
}

Backend::~Backend() {
    // The test keeps a dying backend from clearing another that has since become current.
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<Backend> Backend::Create(BackendKind kind) {
    switch (kind) {
        case BackendKind::Headless: return std::make_unique<HeadlessBackend>();
        // One class serves both SDL kinds, told apart by this flag.
        case BackendKind::Offscreen: return std::make_unique<SdlGlBackend>(true);
        case BackendKind::Windowed: return std::make_unique<SdlGlBackend>(false);
    }
    return nullptr;
}

Backend* Backend::current() { return g_current; }
void Backend::MakeCurrent() { g_current = this; }
void Backend::ClearCurrent() {
    if (g_current == this) g_current = nullptr;
}
bool Backend::FailInit(std::string reason) {
    // Returning false lets a caller record the reason and fail in one return statement.
    initFailure_ = std::move(reason);
    return false;
}
bool Backend::ReadPixels(Texture2D& out) {
    (void)out;
    // The base has no pixels to give and leaves out untouched.
    return false;
}

} // namespace Engine
