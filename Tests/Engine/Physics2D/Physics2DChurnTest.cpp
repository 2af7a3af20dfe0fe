/*
 * Puts the physics bookkeeping under load with random changes, both between steps and from inside
 * contact callbacks. The test fills a walled box with circles, some carrying a tile, then makes
 * four random changes a frame and steps the world. Contacts found by the step call Reactor, which
 * switches objects off and on or adds new ones while events are still being handed out. Both sides
 * draw from one seeded source, so the order of callbacks affects every later draw. There is little
 * to compare at the end: the test mainly has to get through.
 */
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Physics2D/Physics2DFixture.h"

using namespace Engine;

namespace {

using PS = PhysicsScenes;

// Points to the source that is local to the test, so it is valid only while the test body runs.
// Reactor callbacks use it without a null test.
RandomSource* g_random = nullptr;
int g_reactions = 0;

// Reacts the way life-box elements do: despawns the other side, itself, or spawns one more.
class Reactor : public Behaviour {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++g_reactions;
        const int roll = g_random->Range(0, 10);
        if (roll == 0) c.gameObject->SetActive(false);
        if (roll == 1) gameObject()->SetActive(false);
        if (roll == 2) {
            gameObject()->SetActive(false);
            gameObject()->SetActive(true);  // the pool hands it out again at once
        }
        // The new circle brings its own Reactor, so it can react and spawn in turn. It is not
        // added to the test's list, so the random operations never pick it directly.
        if (roll == 3) PS::Circle({g_random->Range(-1.0f, 1.0f), 1.5f}, 0.05f, PS::kLiquid)->AddComponent<Reactor>();
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        if (g_random->Chance(0.3f)) other->gameObject()->SetActive(false);
    }
};

// Seeded churn of everything the life box does to bodies between and inside steps: spawning and
// despawning, pool reuse, reparenting tiles between bodies, mirroring, layer changes, removing a
// body under its colliders, destroying. The sanitizers watch the bookkeeping.
TEST_F(Physics2DFixture, ChurnKeepsTheWorldSound) {
    RandomSource random(20261227);
    g_random = &random;
    g_reactions = 0;
    PS::BuildWalledBox({0, 0}, {2.4f, 3.2f}, 0.2f);
    std::vector<GameObject*> things;
    auto spawn = [&] {
        GameObject* go = PS::Circle({random.Range(-1.1f, 1.1f), random.Range(-1.4f, 1.4f)}, 0.05f,
                                    random.Chance(0.5f) ? PS::kLiquid : PS::kSolid);
        go->AddComponent<Reactor>();
        // About three circles in ten get a child tile. The tile has a collider but no Rigidbody2D
        // of its own, so it belongs to the body of the circle above it.
        if (random.Chance(0.3f)) {
            GameObject* tile = GameObject::Create("tile", go->transform());
            tile->transform()->SetLocalPosition({0.1f, 0, 0});
            auto* box = tile->AddComponent<BoxCollider2D>();
            box->SetSize({0.05f, 0.05f});
            box->SetTrigger(random.Chance(0.3f));
            tile->AddComponent<Reactor>();
        }
        things.push_back(go);
    };
    for (int i = 0; i < 60; ++i) spawn();
    for (int frame = 0; frame < 400; ++frame) {
        for (int op = 0; op < 4 && !things.empty(); ++op) {
            // Using the result as an index relies on the integer Range leaving out its upper
            // bound.
            GameObject* go = things[static_cast<size_t>(random.Range(0, static_cast<int>(things.size())))];
            switch (random.Range(0, 9)) {
            case 0: go->SetActive(!go->activeSelf()); break;
            case 1: go->transform()->SetLocalScale({random.Chance(0.5f) ? 1.0f : -1.0f, 1, 1}); break;
            case 2: go->SetLayer(random.Chance(0.5f) ? PS::kLiquid : PS::kSolid); break;
            case 3:
                // The other object may be the same one, and repeated moves can leave a circle with
                // no tile or with several, hence the test for a child before GetChild.
                if (go->transform()->childCount() > 0) {
                    GameObject* other = things[static_cast<size_t>(random.Range(0, static_cast<int>(things.size())))];
                    go->transform()->GetChild(0)->SetParent(other->transform(), false);
                }
                break;
            case 4:
                // A body that is there is removed at once while its colliders stay. If it is
                // already gone, a new one is added under them.
                if (auto* rb = go->GetComponent<Rigidbody2D>()) Object::DestroyImmediate(rb);
                else go->AddComponent<Rigidbody2D>();
                break;
            case 5: go->transform()->SetPosition({random.Range(-1.1f, 1.1f), random.Range(-1.4f, 1.4f), 0}); break;
            case 6:
                // The pointer leaves the list before the object is destroyed, so no later
                // operation can pick it. The spawn that follows keeps the list at 60.
                for (size_t i = 0; i < things.size(); ++i) {
                    if (things[i] == go) {
                        things.erase(things.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
                }
                Object::Destroy(go);
                spawn();
                break;
            case 7: Physics2D::IgnoreLayerCollision(PS::kLiquid, PS::kSolid, random.Chance(0.5f)); break;
            default:
                // Objects are switched off while the result list is being walked, so each
                // reference is tested before its object is used.
                for (const Collider2DRef& hit : Physics2D::OverlapCircleAll({0, 0}, 0.6f, PS::kMaskElement)) {
                    if (hit && random.Chance(0.2f)) hit.gameObject()->SetActive(false);
                }
                break;
            }
        }
        Step();
    }
    // Guards against a run in which hardly anything touched, which would pass without testing the
    // callbacks.
    EXPECT_GT(g_reactions, 20);
    // The source is about to go out of scope, so the pointer must not outlive it.
    g_random = nullptr;
}

} // namespace
