/*
 * Shared base for the 3D physics tests: it gives each test an empty world, short builders for
 * objects, and a recorder for contact callbacks. A test builds static colliders with Box, Ball or
 * MeshCube, turns some into bodies with Body, and adds ContactLog where it wants to listen. It
 * then advances time with Step and reads the log through Count or Tally. Objects are created in
 * the global runtime, so the pointers the builders return are good only until the next reset.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Physics3D/SphereCollider.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"

namespace Physics3DTest {

using namespace Engine;

// Writes every contact report it gets as "Enter Other", "TriggerStay Other", ...
class ContactLog final : public Behaviour {
public:
    // Kept in order of arrival, so the first and last entries show how a contact began and ended.
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // the enters, with their contacts copied
    // Contacts of the latest enter only; each new enter replaces them.
    std::vector<ContactPoint> points;

    void OnCollisionEnter(const Collision& c) override {
        Note("Enter", c);
        collisions.push_back(c);
        points.assign(c.contacts.begin(), c.contacts.end());
    }
    void OnCollisionStay(const Collision& c) override { Note("Stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("Exit", c); }
    void OnTriggerEnter(Collider* other) override { NoteTrigger("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { NoteTrigger("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { NoteTrigger("TriggerExit", other); }

    // Compares whole lines, so "Enter Ground" does not count "TriggerEnter Ground".
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }

private:
    void Note(const char* what, const Collision& c) {
        // The name is read when the report arrives, so the line stays valid after the other object
        // is destroyed. A null collider is written as "?".
        lines.push_back(std::string(what) + " " + (c.collider ? c.collider->gameObject()->name() : std::string("?")));
    }
    void NoteTrigger(const char* what, Collider* other) {
        lines.push_back(std::string(what) + " " + (other ? other->gameObject()->name() : std::string("?")));
    }
};

// Counts of the log's lines by kind, as "enters/stays/exits".
inline std::string Tally(const ContactLog& log, const std::string& prefix, const std::string& other) {
    // The prefix "Trigger" selects trigger lines and an empty prefix selects collisions: "Trigger"
    // with "Chunk" counts "TriggerEnter Chunk", "TriggerStay Chunk" and "TriggerExit Chunk".
    return std::to_string(log.Count(prefix + "Enter " + other)) + "/" + std::to_string(log.Count(prefix + "Stay " + other)) +
           "/" + std::to_string(log.Count(prefix + "Exit " + other));
}

// A fresh runtime and world for each test; one Step() is one 0.02 s fixed step.
class Physics3DFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Physics::ResetForTesting();
        // Layer names are global too, so a name set by one test must not carry over into the next.
        LayerMask::ResetNames();
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Physics::ResetForTesting();
    }

    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) Runtime::Get().Step(0.02);
    }

    // The object has a collider but no body, so it is static until Body is called on it.
    static GameObject* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size = {1, 1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    static Rigidbody* Body(GameObject* go, float mass = 1, bool kinematic = false) {
        auto* b = go->AddComponent<Rigidbody>();
        b->SetMass(mass);
        b->SetIsKinematic(kinematic);
        return b;
    }

    // A closed cube of twelve triangles, fronts outward.
    static CollisionMesh CubeMesh(float half = 0.5f) {
        CollisionMesh m;
        for (int i = 0; i < 8; ++i) {
            // The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
            // Vertex 5 (binary 101) is (half, -half, half). The face table below depends on this
            // numbering.
            m.vertices.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
        }
        // Each face as two triangles wound so that cross(b - a, c - a) points out.
        const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
        for (const auto& f : faces) {
            // Splits the quad along its first and third corners: {0, 4, 6, 2} becomes 0, 4, 6 and
            // 0, 6, 2, both with the same winding.
            for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) m.triangles.push_back(i);
        }
        return m;
    }
    static GameObject* MeshCube(const std::string& name, const glm::vec3& at, float half = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        EXPECT_TRUE(go->AddComponent<MeshCollider>()->SetMesh(CubeMesh(half)));
        return go;
    }
};

} // namespace Physics3DTest
