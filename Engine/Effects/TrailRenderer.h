#pragma once
#include <memory>
#include <vector>
#include <glm/vec3.hpp>

#include "Engine/Effects/Gradient.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/AnimationCurve.h"

namespace Engine {

class Texture2D;

// A ribbon left behind a moving object: a point is laid whenever the object has moved
// `minVertexDistance` from the last one, and points older than `time` (game seconds) drop off.
// Width (`widthCurve` × `widthMultiplier`) and colour (`colorGradient`) run from the newest end
// (0) to the oldest (1). Points are kept while the object is inactive; `Clear()` empties them
// (a pooled object clears it when it goes back, see the game's AutoClearTrail).
class TrailRenderer : public Renderer {
public:
    // Points kept at most; the oldest go first when a trail needs more.
    static constexpr int kMaxPoints = 1024;

    struct Point {
        glm::vec3 position{0};
        float birth = 0;  // game time
    };

    float time = 5;
    AnimationCurve widthCurve = AnimationCurve::Linear(0, 1, 1, 1);
    float widthMultiplier = 1;
    Gradient colorGradient;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::shared_ptr<Texture2D> texture;

    void Clear();
    int positionCount() const { return count_; }
    // Point i, oldest first.
    const Point& point(int i) const { return points_[static_cast<size_t>((head_ + i) % kMaxPoints)]; }
    // Drops the expired points and lays a new one if the object has moved far enough.
    void UpdateTrail();

    // Four vertices per segment, the ribbon turned to face along `towardViewer`; with the
    // object's current position as the newest end while emitting. Returns the quads.
    int BuildStrip(const glm::vec3& towardViewer, std::vector<SpriteVertex>& out) const;

    void Draw(SpriteBatch& batch) override;
    Bounds bounds() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    void LateUpdate() override;

private:
    void Push(const glm::vec3& p, float birth);

    std::vector<Point> points_ = std::vector<Point>(kMaxPoints);
    std::vector<SpriteVertex> vertices_;
    int head_ = 0;
    int count_ = 0;
};

} // namespace Engine
