/*
 * Builds the 2-D physics scenes out of plain game objects: circles, static boxes, a four-walled
 * box and a staggered block of falling circles. The larger builders are made from the smaller
 * ones, and BuildCircleBox joins box and drop into one scene. Objects are created in a fixed
 * order, and HashPoses folds their poses in list order into one number for comparing runs.
 */
#include "Bench/PhysicsScenes/PhysicsScenes.h"

#include <cstring>

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"

using namespace Engine;

void PhysicsScenes::NameLayers() {
    LayerMask::SetLayerName(kLiquid, "liquid");
    LayerMask::SetLayerName(kSolid, "solid");
    LayerMask::SetLayerName(kPowder, "powder");
}

GameObject* PhysicsScenes::Circle(glm::vec2 at, float radius, int layer, RigidbodyType2D type, bool withBody, Transform* parent) {
    GameObject* go = GameObject::Create("circle", parent);
    go->SetLayer(layer);
    go->transform()->SetPosition(glm::vec3(at, 0));
    // Without a body the object is a bare collider, and type has no effect.
    if (withBody) go->AddComponent<Rigidbody2D>()->SetBodyType(type);
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
}

// No Rigidbody2D is added, and that is what keeps the box fixed.
GameObject* PhysicsScenes::StaticBox(glm::vec2 at, glm::vec2 size, int layer, Transform* parent) {
    GameObject* go = GameObject::Create("box", parent);
    go->SetLayer(layer);
    go->transform()->SetPosition(glm::vec3(at, 0));
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

PhysicsScenes::WalledBox PhysicsScenes::BuildWalledBox(glm::vec2 centre, glm::vec2 inner, float wall) {
    // Distance from the centre to the middle of each wall. Inner width 2.2 and wall 0.15 give
    // 1.175, so the right wall spans 1.1 to 1.25 and its inner face lies exactly at half the inner
    // width.
    const glm::vec2 h = 0.5f * inner + glm::vec2(0.5f * wall);
    auto make = [&](const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject* go = StaticBox(centre + at, size, kSolid);
        go->SetName(name);
        go->SetTag("boundary");
        return go;
    };
    // Both lengths include the wall thickness at either end, so the walls overlap in the corners
    // and leave no gap.
    const float across = inner.x + 2 * wall, up = inner.y + 2 * wall;
    return {make("left", {-h.x, 0}, {wall, up}), make("right", {h.x, 0}, {wall, up}),
            make("down", {0, -h.y}, {across, wall}), make("top", {0, h.y}, {across, wall})};
}

std::vector<GameObject*> PhysicsScenes::DropCircles(glm::vec2 lowerLeft, glm::vec2 area, int count, float radius, int layer,
                                                    Transform* parent) {
    std::vector<GameObject*> out;
    out.reserve(static_cast<size_t>(count));
    // A tenth more than the diameter, so neighbours start without touching.
    const float pitch = 2.2f * radius;
    // At least one per row, as the loop divides by this. Only the width limits the block; rows go
    // on upwards for as long as count requires.
    const int perRow = area.x > pitch ? static_cast<int>(area.x / pitch) : 1;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, col = i % perRow;
        // Odd rows sit half a pitch over, so that the pile settles instead of standing in columns.
        const float shift = (row % 2) * 0.5f * pitch;
        // With radius 0.05 and 10 per row, circle 12 is row 1, column 2: x = 0.05 + 0.055 + 0.22 =
        // 0.325 and y = 0.05 + 0.11 = 0.16 from the lower left.
        const glm::vec2 at = lowerLeft + glm::vec2(radius + shift + col * pitch, radius + row * pitch);
        out.push_back(Circle(at, radius, layer, RigidbodyType2D::Dynamic, true, parent));
    }
    return out;
}

std::vector<GameObject*> PhysicsScenes::BuildCircleBox(int count, float radius) {
    BuildWalledBox({0, 0}, kBenchInner, kBenchWall);
    // The box is centred on the origin, so minus half its inner size is the lower left corner.
    return DropCircles(-0.5f * kBenchInner, kBenchInner, count, radius);
}

uint64_t PhysicsScenes::HashPoses(const std::vector<GameObject*>& objects) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        // Hashes the exact bits, so a difference in the last place changes the result, and so does
        // 0 against -0.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (const GameObject* go : objects) {
        const glm::vec3 p = go->transform()->position();
        const glm::quat q = go->transform()->rotation();
        mix(p.x);
        mix(p.y);
        // Turning within the plane changes only z and w of the quaternion, so x and y are left
        // out.
        mix(q.z);
        mix(q.w);
    }
    return h;
}
