#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class SpriteBatch;
class Texture2D;

// Something drawn in the world by the cameras. Drawn back to front by sorting layer, then
// sorting order, then distance from the camera (farther first), then the order they were enabled.
class Renderer : public Behaviour {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    static const std::vector<Renderer*>& all();
    // Adds the renderer's quads to the batch.
    virtual void Draw(SpriteBatch& batch) = 0;
    uint64_t enableSerial() const { return enableSerial_; }

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableSerial_ = 0;
};

} // namespace Engine
