/*
 * Keeps the list of enabled renderers and each renderer's material slots. Enabling adds a renderer
 * to the list under a new serial number, and disabling takes it out. Materials start out shared;
 * asking for material() or materials() copies them on first use, and a flag per slot remembers
 * which ones are already copies.
 */
#include "Engine/Render/Renderer.h"

#include <algorithm>

#include "Engine/Render/Material.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
// A function-local static is built on first use, so the list exists whenever the first renderer is
// enabled.
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t g_serial = 0;
} // namespace

const std::vector<Renderer*>& Renderer::all() { return List(); }

void Renderer::OnEnable() {
    // Enabling again takes a new, higher serial, so the renderer moves behind the others in enable
    // order.
    enableSerial_ = ++g_serial;
    List().push_back(this);
}
void Renderer::OnDisable() { std::erase(List(), this); }

Bounds Renderer::bounds() const { return Bounds(transform()->position(), glm::vec3(0)); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    // The flags must stay as long as the material list, since Own indexes both with one slot
    // number.
    owned_.assign(materials_.size(), 0);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(0);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = 0;
    }
}

void Renderer::Own(size_t slot) {
    // A slot is copied once and an empty one stays empty; without the flag each call would make
    // another copy.
    if (owned_[slot] || !materials_[slot]) return;
    materials_[slot] = std::make_shared<Material>(*materials_[slot]);
    materials_[slot]->name += " (Instance)";
    owned_[slot] = 1;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) return nullptr;
    Own(0);
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) Own(i);
    return materials_;
}

void Renderer::VisitFields(FieldVisitor& v) {
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingOrder", sortingOrder);
    size_t n = materials_.size();
    if (v.BeginArray("materials", n)) {
        materials_.resize(n);
        // After a visit all slots count as shared again, so the next material() copies its slot.
        owned_.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            v.BeginElement(i);
            v.Resource({}, materials_[i]);
            v.EndElement();
        }
        v.EndArray();
    }
}

} // namespace Engine
