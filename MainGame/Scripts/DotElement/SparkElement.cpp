/*
 * Launches a spark along its right axis on enable and recolours it in short tweens until its
 * lifetime ends. Each finished tween starts the next through Runanim, so the chain has no end of
 * its own and is cut by killing the renderer's tweens on disable.
 */
#include "MainGame/Scripts/DotElement/SparkElement.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"

void SparkElement::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("lifeTime", lifeTime);
}

void SparkElement::Awake() { m_spriteRender = GetComponentInChildren<Engine::SpriteRenderer>(true); }

void SparkElement::OnEnable() {
    BaseDotElement::OnEnable();
    cntAnimLoop = 0;
    // The picture may sit on a child that was not yet active when this component woke.
    if (!m_spriteRender) m_spriteRender = GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (m_spriteRender) Engine::Tweens::Kill(m_spriteRender);
    Runanim();
    // The default lifetime of 1 gives 0.5 to 1.5 seconds.
    StartCoroutine(ieDelayDespawn(lifeTime + Engine::Random::Range(-0.5f, 0.5f)));
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) {
        // The direction is read once here, so turning the spark later does not change this launch
        // velocity.
        const glm::vec3 right = transform()->right();
        body->SetVelocity(glm::vec2(right.x, right.y) * Engine::Random::Range(8.0f, 10.0f));
    }
}

void SparkElement::OnDisable() {
    BaseDotElement::OnDisable();
    StopAllCoroutines();
    // A pooled spark must not flicker on while it waits in its pool.
    if (m_spriteRender) Engine::Tweens::Kill(m_spriteRender);
}

void SparkElement::Runanim() {
    if (!m_spriteRender) return;
    ++cntAnimLoop;
    // Alpha drops by 1/255 per step: the first target is 254/255, the 255th is 0 and the 256th is
    // opaque again.
    const Engine::Color target{Engine::Random::Range(0, 256) / 255.0f, Engine::Random::Range(0, 256) / 255.0f,
                               Engine::Random::Range(0, 256) / 255.0f, float(255 - cntAnimLoop % 256) / 255.0f};
    Engine::Tweens::ColorTo(m_spriteRender, target, 0.05f)->OnComplete([this] { Runanim(); });
}
