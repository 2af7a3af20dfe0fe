/*
 * Builds a Box2D world in the constructor, four static walls and then a grid of dynamic circles,
 * advances it by a fixed step and hashes the circle positions. The world owns the bodies; circles_
 * only points at them in creation order, and the hash depends on that order.
 */
#include "Bench/PhysicsScenes/RawCircleBox.h"

#include <cstring>

#include <box2d/box2d.h>

#include "Bench/PhysicsScenes/PhysicsScenes.h"
#include "Engine/Physics2D/Physics2D.h"

namespace {
constexpr float k = Engine::Physics2D::kLengthScale;
}

RawCircleBox::RawCircleBox(int count, float radius) : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f * k))) {
    const glm::vec2 inner = PhysicsScenes::kBenchInner;
    const float wall = PhysicsScenes::kBenchWall;
    const glm::vec2 h = 0.5f * inner + glm::vec2(0.5f * wall);
    const float across = inner.x + 2 * wall, up = inner.y + 2 * wall;
    const glm::vec2 walls[4][2] = {{{-h.x, 0}, {wall, up}}, {{h.x, 0}, {wall, up}}, {{0, -h.y}, {across, wall}}, {{0, h.y}, {across, wall}}};
    for (const auto& w : walls) {
        b2BodyDef def;
        def.position.Set(w[0].x * k, w[0].y * k);
        b2Body* body = world_->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f * w[1].x * k, 0.5f * w[1].y * k);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    }
    const float pitch = 2.2f * radius;
    // With a radius of 0.05 the pitch is 0.11 and 3 / 0.11 truncates to 27 circles a row, so 750
    // circles take 28 rows. The radius must leave room for at least one, because perRow is a
    // divisor below.
    const int perRow = static_cast<int>(inner.x / pitch);
    const glm::vec2 lowerLeft = -0.5f * inner;
    b2CircleShape circle;
    circle.m_radius = radius * k;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.friction = 0.4f;
    fd.density = 1.0f / (b2_pi * circle.m_radius * circle.m_radius);  // a mass of 1, like the components
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, col = i % perRow;
        const float shift = (row % 2) * 0.5f * pitch;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set((lowerLeft.x + radius + shift + col * pitch) * k, (lowerLeft.y + radius + row * pitch) * k);
        b2Body* body = world_->CreateBody(&def);
        body->CreateFixture(&fd);
        circles_.push_back(body);
    }
}

// Defined here because unique_ptr needs the complete b2World to delete it, and the header only
// declares that class.
RawCircleBox::~RawCircleBox() = default;

void RawCircleBox::Step() { world_->Step(0.02f, 8, 3); }

uint64_t RawCircleBox::Hash() const {
    uint64_t h = 1469598103934665603ull;
    for (const b2Body* b : circles_) {
        for (float f : {b->GetPosition().x, b->GetPosition().y}) {
            uint32_t bits;
            // Taking the raw bits lets the hash show even a last-bit difference in a position.
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h;
}
