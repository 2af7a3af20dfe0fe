#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2World;

// The benchmark's box built straight on Box2D, with the same layout, units (lengths times
// Physics2D::kLengthScale), shapes and settings as PhysicsScenes::BuildCircleBox: the plain
// reference our layer is measured against.
class RawCircleBox {
public:
    explicit RawCircleBox(int count, float radius);
    ~RawCircleBox();
    void Step();
    uint64_t Hash() const;

private:
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> circles_;
};
