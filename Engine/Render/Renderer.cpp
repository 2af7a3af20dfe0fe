#include "Engine/Render/Renderer.h"

#include <algorithm>

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {
namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t g_serial = 0;
} // namespace

const std::vector<Renderer*>& Renderer::all() { return List(); }

void Renderer::OnEnable() {
    enableSerial_ = ++g_serial;
    List().push_back(this);
}
void Renderer::OnDisable() { std::erase(List(), this); }

void Renderer::VisitFields(FieldVisitor& v) {
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingOrder", sortingOrder);
}

} // namespace Engine
