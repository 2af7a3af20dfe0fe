/*
 * Builds a walled box around the object when it wakes and drops a block of circles into it on each
 * press of the main button. Colliders and bodies come from PhysicsScenes; this code adds the
 * drawing, as a scaled child of each physics object. A press goes from screen to world coordinates
 * and then to DropAt, which can also be called directly. Without sprites the physics still runs,
 * just undrawn.
 */
#include "Bench/PhysicsScenes/Physics2DSampleBox.h"

#include <algorithm>

#include "Bench/PhysicsScenes/PhysicsScenes.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

void Physics2DSampleBox::RegisterTypes() {
    Physics2D::RegisterComponentTypes();
    ComponentRegistry::Register<Physics2DSampleBox>("Physics2DSampleBox");
}

void Physics2DSampleBox::VisitFields(FieldVisitor& v) {
    v.Field("inner", inner);
    v.Field("wall", wall);
    v.Field("circlesPerTap", circlesPerTap);
    v.Field("radius", radius);
    v.Field("circleColor", circleColor);
    v.Field("wallColor", wallColor);
}

void Physics2DSampleBox::Show(GameObject* go, const std::shared_ptr<Sprite>& sprite, glm::vec2 size, const Color& color) {
    if (!sprite) return;
    // On a child, so that the drawing's scale leaves the collider alone.
    GameObject* view = GameObject::Create("view", go->transform());
    // Scale is wanted size over sprite size: a circle of radius 0.05 is 0.1 across, so a sprite
    // 0.5 wide gets a scale of 0.2.
    const glm::vec2 b = sprite->bounds();
    view->transform()->SetLocalScale({size.x / b.x, size.y / b.y, 1});
    auto* r = view->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->SetColor(color);
}

void Physics2DSampleBox::Awake() {
    // Layers by number only: naming them here would rename the game's own layers.
    circle_ = Resources::Load<Sprite>("Sprites/Shapes/circle");
    square_ = Resources::Load<Sprite>("Sprites/Shapes/square");
    const glm::vec2 centre(transform()->position());
    const PhysicsScenes::WalledBox box = PhysicsScenes::BuildWalledBox(centre, inner, wall);
    // Repeats the outer size used by BuildWalledBox so that drawing and collider coincide: 2.2 +
    // 0.3 = 2.5 across and 4.4 + 0.3 = 4.7 up with the default fields.
    const float across = inner.x + 2 * wall, up = inner.y + 2 * wall;
    Show(box.left, square_, {wall, up}, wallColor);
    Show(box.right, square_, {wall, up}, wallColor);
    Show(box.floor, square_, {across, wall}, wallColor);
    Show(box.top, square_, {across, wall}, wallColor);
}

void Physics2DSampleBox::Update() {
    // True only in the frame the button goes down, so holding it doesn't keep dropping circles.
    if (!Input::GetMouseButtonDown(0)) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    const glm::vec3 screen = Input::mousePosition();
    DropAt(glm::vec2(camera->ScreenToWorldPoint({screen.x, screen.y, 0})));
}

void Physics2DSampleBox::DropAt(glm::vec2 point) {
    const glm::vec2 centre(transform()->position());
    // Must stay equal to the pitch in DropCircles, which works out its rows from the area passed
    // below.
    const float pitch = 2.2f * radius;
    // Two rows of half the drop each, kept inside the walls.
    const int perRow = std::max(1, (circlesPerTap + 1) / 2);
    // The extra half pitch makes room for the shifted second row and keeps the row count from
    // rounding down. Radius 0.05 and 20 circles give 10 per row and an area of 1.155 by 0.22.
    const glm::vec2 area(perRow * pitch + 0.5f * pitch, 2 * pitch);
    const glm::vec2 lo = centre - 0.5f * inner, hi = centre + 0.5f * inner - area;
    // If the block is larger than the box, hi falls below lo; the max keeps the range valid and
    // pins the block to the lower left corner.
    const glm::vec2 at = glm::clamp(point - 0.5f * area, lo, glm::max(lo, hi));
    for (GameObject* c : PhysicsScenes::DropCircles(at, area, circlesPerTap, radius, PhysicsScenes::kLiquid, transform())) {
        Show(c, circle_, glm::vec2(2 * radius), circleColor);
    }
    dropped_ += circlesPerTap;
}
