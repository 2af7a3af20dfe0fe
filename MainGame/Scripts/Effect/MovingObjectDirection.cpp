#include "MainGame/Scripts/Effect/MovingObjectDirection.h"

#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

// Scaling by frame time keeps the pace independent of frame rate: at speed 3, a 0.02 s frame moves
// 0.06 units.
void MovingObjectDirection::Update() {
    Engine::Transform* tr = transform();
    tr->SetPosition(tr->position() + tr->up() * speed * float(Engine::Time::deltaTime()));
}

void MovingObjectDirection::VisitFields(Engine::FieldVisitor& visitor) { visitor.Field("speed", speed); }
