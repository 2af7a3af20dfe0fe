/*
 * Gives a material a fresh batch key when its texture, vertex colour use or kind really changes;
 * setting an equal value keeps the shared key.
 */
#include "Engine/Render/Material.h"

namespace Engine {

uint64_t Material::NextKey() {
    static uint64_t next = 0;
    return ++next;
}

void Material::SetMainTexture(std::shared_ptr<Texture2D> t) {
    if (t == mainTexture_) return;
    mainTexture_ = std::move(t);
    Diverge();
}

void Material::SetUseVertexColor(bool on) {
    if (on == useVertexColor_) return;
    useVertexColor_ = on;
    Diverge();
}

void Material::SetKind(MaterialKind k) {
    if (k == kind_) return;
    kind_ = k;
    Diverge();
}

} // namespace Engine
