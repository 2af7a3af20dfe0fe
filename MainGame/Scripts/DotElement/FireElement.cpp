/*
 * Counts down a flame's randomly varied life while lifting it, then despawns it.
 */
#include "MainGame/Scripts/DotElement/FireElement.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

void FireElement::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("lifeTime", lifeTime);
    v.Field("deltaLifetime", deltaLifetime);
    v.Field("speed", speed);
}

void FireElement::OnEnable() {
    BaseDotElement::OnEnable();
    // The defaults give a life of 1.2 to 1.8 seconds, drawn afresh on each enable.
    cntLifeTime = lifeTime + Engine::Random::Range(-deltaLifetime, deltaLifetime);
    // The default step is 0.01 to 0.02 units a frame, so flames drift apart.
    deltaMoveup = {0, speed + Engine::Random::Range(0.0f, 0.01f), 0};
}

void FireElement::Update() {
    cntLifeTime -= static_cast<float>(Engine::Time::deltaTime());
    transform()->SetPosition(transform()->position() + deltaMoveup);
    if (cntLifeTime < 0) DespawnThis();
}
