/*
 * Drives the virus by a coroutine that keeps replacing its velocity, while contacts decide by the
 * other object's tag whether it dies or infects. The coroutine starts on every enable and stops on
 * every disable.
 */
#include "MainGame/Scripts/DotElement/VirusElement.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"

void VirusElement::Awake() { m_rigibody = GetComponent<Engine::Rigidbody2D>(); }

void VirusElement::OnEnable() {
    BaseDotElement::OnEnable();
    StartCoroutine(ieMoveRandom());
}

void VirusElement::OnDisable() {
    BaseDotElement::OnDisable();
    // The drift loop has no end of its own; left running, it could overlap the one the next
    // OnEnable starts.
    StopAllCoroutines();
}

Engine::Routine VirusElement::ieMoveRandom() {
    for (;;) {
        // The velocity is overwritten, not added to, so whatever speed a collision or gravity gave
        // lasts 0.2 s at most.
        if (m_rigibody) m_rigibody->SetVelocity(Engine::Random::InsideUnitCircle() * 0.8f);
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.1f, 0.2f)};
    }
}

void VirusElement::OnContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (other->CompareTag(Tags::ElementTag_Fire) || other->CompareTag(Tags::ElementTag_Acid)) {
        DespawnThis();
    } else if (other->CompareTag(Tags::ElementTag_Liana)) {
        // Passes the collider that was hit, not just the object, so the liana can tell which tile
        // was touched.
        if (auto* liana = other->GetComponent<LianaElement>()) liana->SetTilePoison(collision.collider);
    }
}
