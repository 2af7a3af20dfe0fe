#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>
#include <glm/vec2.hpp>

#include "Engine/Scene/Object.h"

class b2Contact;

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Collects the physics engine's contact begins and ends as records (the engine's world is
// locked while it steps, and reactions spawn and despawn), counts touching pairs per collider
// pair, and hands the records to both sides' behaviours after the step. A record whose
// receiver, or for an enter whose other side, has left since (despawned, or handed out again by
// a pool) is dropped.
class ContactQueue2D final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void Dispatch();
    size_t pending() const { return queue_.size(); }

private:
    enum class Kind : uint8_t { Enter, Exit };
    struct Side {
        ObjectRef<Collider2D> collider;
        ObjectRef<Rigidbody2D> body;
        bool hasBody = false;
        uint32_t objectSerial = 0;
        uint32_t bodySerial = 0;
        glm::vec2 velocity{0, 0};
    };
    struct Record {
        Kind kind;
        bool trigger;
        Side a, b;
        int pointCount = 0;
        glm::vec2 points[2];
        float separations[2] = {0, 0};
        glm::vec2 normal{0, 0};  // from a to b
    };

    static bool Pair(b2Contact* contact, Collider2D*& a, Collider2D*& b, Collider2D*& older, Collider2D*& newer);
    void Push(Kind kind, b2Contact* contact, Collider2D* a, Collider2D* b);
    static void Fill(Side& side, Collider2D* c, b2Contact* contact, bool isA);
    static GameObject* BodyObject(const Side& side);
    static bool Live(const Side& side);
    void Deliver(const Record& record, bool toA);

    std::vector<Record> queue_;
    std::vector<Record> dispatching_;
};

} // namespace Engine
