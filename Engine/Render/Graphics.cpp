/*
 * Holds the context flag, the draw call count and the generation number, which rises when a
 * context is created and when it is lost, so a number stored earlier stops matching.
 */
#include "Engine/Render/Graphics.h"

namespace Engine {
namespace {
bool g_hasContext = false;
uint64_t g_generation = 0;
int g_drawCalls = 0;
} // namespace

bool Graphics::HasContext() { return g_hasContext; }
uint64_t Graphics::contextGeneration() { return g_generation; }
void Graphics::ContextCreated() {
    g_hasContext = true;
    ++g_generation;
}
void Graphics::ContextLost() {
    g_hasContext = false;
    ++g_generation;
}
int Graphics::drawCalls() { return g_drawCalls; }
void Graphics::CountDrawCall() { ++g_drawCalls; }
void Graphics::ResetStats() { g_drawCalls = 0; }

} // namespace Engine
