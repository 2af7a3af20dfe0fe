#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture2D.h"

namespace Engine {

// Lit: albedo x vertex colour x (ambient + light). Unlit: albedo x vertex colour. Transparent:
// lit and blended. Particle: unlit and blended. Blended kinds draw back to front after the
// opaque meshes.
enum class MaterialKind { Lit, Unlit, Transparent, Particle };

// How a surface is drawn: a colour, an optional texture, whether vertex colours tint it, and
// its kind. A copy (a renderer's own instance) draws in the same batch as its original until
// something other than its colour changes.
class Material {
public:
    Material() : batchKey_(NextKey()) {}
    explicit Material(MaterialKind kind) : kind_(kind), batchKey_(NextKey()) {}
    // The copy shares the original's batch key: only the colour differs per instance.
    Material(const Material& other) = default;
    Material& operator=(const Material&) = delete;

    std::string name;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture2D> t);
    bool useVertexColor() const { return useVertexColor_; }
    void SetUseVertexColor(bool on);
    MaterialKind kind() const { return kind_; }
    void SetKind(MaterialKind k);
    bool blended() const { return kind_ == MaterialKind::Transparent || kind_ == MaterialKind::Particle; }
    bool lit() const { return kind_ == MaterialKind::Lit || kind_ == MaterialKind::Transparent; }

    // Materials with the same key draw the same way apart from their colour.
    uint64_t batchKey() const { return batchKey_; }

private:
    static uint64_t NextKey();
    void Diverge() { batchKey_ = NextKey(); }

    Color color_ = Color::white();
    std::shared_ptr<Texture2D> mainTexture_;
    bool useVertexColor_ = false;
    MaterialKind kind_ = MaterialKind::Lit;
    uint64_t batchKey_;
};

} // namespace Engine
