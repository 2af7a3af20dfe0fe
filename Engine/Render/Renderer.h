#pragma once
#include <memory>
#include <vector>

#include "Engine/Render/Bounds.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Material;
class MeshRenderer;
class SpriteBatch;
class Texture2D;

// Something drawn in the world by the cameras. Opaque meshes draw first, nearest first, with
// the depth buffer; the rest draw back to front by sorting layer, then sorting order, then
// distance from the camera (farther first), then the order they were enabled.
class Renderer : public Behaviour {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    static const std::vector<Renderer*>& all();
    // Adds the renderer's quads to the batch (the back-to-front pass).
    virtual void Draw(SpriteBatch& batch) = 0;
    uint64_t enableSerial() const { return enableSerial_; }
    // The box in world space around what it draws.
    virtual Bounds bounds() const;
    // Set for mesh renderers, so the frame can sort them out without a cast.
    MeshRenderer* asMeshRenderer() const { return meshRenderer_; }

    // Materials, one per sub-mesh. The shared ones may be used by many renderers; material()
    // and materials() first replace them with this renderer's own copies, so that changing a
    // colour there changes this renderer alone.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material (made on first use); null without one.
    std::shared_ptr<Material> material();
    const std::vector<std::shared_ptr<Material>>& materials();

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    MeshRenderer* meshRenderer_ = nullptr;

private:
    void Own(size_t slot);

    uint64_t enableSerial_ = 0;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<char> owned_;
};

} // namespace Engine
