/*
 * Makes random changes to the object tree from inside lifecycle callbacks and coroutines, and
 * checks after each frame that active flags and callback counts still agree. Chaos components do
 * the changing and share one random source and one pool of object references through static
 * pointers, which the test sets for each seed before it adds the first component. The seeds are
 * fixed, and a failure prints its seed and frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

// Every step does something random to the tree: spawn, despawn, destroy, re-parent, toggle,
// start or stop routines. Under the sanitizers this finds walks that trip over changes.
class Chaos : public Behaviour {
public:
    static RandomSource* rng;
    static std::vector<ObjectRef<GameObject>>* pool;
    int awakes = 0, enables = 0, disables = 0;

    void Awake() override { ++awakes; Act(); }
    void OnEnable() override {
        ++enables;
        Act();
    }
    void Update() override { Act(); }
    void LateUpdate() override { Act(); }
    void OnDisable() override {
        ++disables;
        Act();
    }
    void OnDestroy() override { Act(); }

private:
    // The routine holds self as a raw pointer across three frames, so it must not be resumed once
    // its component is gone.
    static Routine ieWander(Chaos* self) {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForNextFrame{};
            self->Act();
        }
    }
    GameObject* Pick() {
        if (pool->empty()) return nullptr;
        // Range has to leave out its upper bound, or the index could run past the end. Objects
        // that died during this frame stay in the pool until the sweep after it, hence the null
        // tests in Act.
        return (*pool)[rng->Range(0, static_cast<int>(pool->size()))].Get();
    }
    void Act() {
        // A change made below can call this same component back before it returns. Depths 0, 1 and
        // 2 go on and a fourth nested call returns at once; the limit is per component, not per
        // chain.
        if (depth_ > 2 || pool->size() > 400) return;
        ++depth_;
        GameObject* other = Pick();
        switch (rng->Range(0, 9)) {
            case 0: {
                GameObject* go = GameObject::Create("spawn", other ? other->transform() : nullptr);
                // Pooled before the component is added, since its Awake may act at once and pick
                // this very object.
                pool->emplace_back(go);
                if (rng->Chance(0.5f)) go->AddComponent<Chaos>();
                break;
            }
            case 1:
                if (other) other->SetActive(!other->activeSelf());
                break;
            case 2:
                if (other) Object::Destroy(other);
                break;
            case 3:
                if (other) {
                    GameObject* to = Pick();
                    other->transform()->SetParent(to ? to->transform() : nullptr, rng->Chance(0.5f));
                }
                break;
            case 4: gameObject()->SetActive(false); break;
            case 5:
                if (gameObject()->activeInHierarchy()) StartCoroutine(ieWander(this));
                break;
            case 6: StopAllCoroutines(); break;
            case 7:
                if (other && rng->Chance(0.2f)) Object::DestroyImmediate(other);
                break;
            default:
                if (other) other->transform()->SetAsFirstSibling();
                break;
        }
        --depth_;
    }
    int depth_ = 0;
};
RandomSource* Chaos::rng = nullptr;
std::vector<ObjectRef<GameObject>>* Chaos::pool = nullptr;

TEST(TreeChangeSoak, RandomTreeChangesInsideCallbacksStayConsistent) {
    Runtime::Get().Reset();
    Debug::SetEchoToStderr(false);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        RandomSource rng(seed);
        std::vector<ObjectRef<GameObject>> pool;
        Chaos::rng = &rng;
        Chaos::pool = &pool;
        for (int i = 0; i < 20; ++i) {
            GameObject* go = GameObject::Create("root");
            pool.emplace_back(go);
            go->AddComponent<Chaos>();
        }
        for (int frame = 0; frame < 120; ++frame) {
            Runtime::Get().Step(0.02);
            // Dropping dead references lets the checks below use Get without a null test, and
            // brings the pool back under the limit in Act.
            std::erase_if(pool, [](const ObjectRef<GameObject>& r) { return !r.IsAlive(); });
            // Invariants after every frame: flags agree with the tree, and the balance of
            // activation and deactivation steps agrees with the flags.
            for (auto& ref : pool) {
                GameObject* go = ref.Get();
                Transform* p = go->transform()->parent();
                // Looking one level up is enough, because every object made here goes into the
                // pool and so each parent is checked in its turn.
                const bool want = go->activeSelf() && (!p || p->gameObject()->activeInHierarchy());
                ASSERT_EQ(go->activeInHierarchy(), want) << "seed " << seed << " frame " << frame;
                for (Chaos* c : go->GetComponents<Chaos>()) {
                    ASSERT_EQ(c->isActiveAndEnabled(), go->activeInHierarchy());
                    // Each enable needs its disable: two enables and one disable leave 1 on an
                    // active object, and equal counts leave 0 on an inactive one.
                    ASSERT_EQ(c->enables - c->disables, go->activeInHierarchy() ? 1 : 0);
                    // Zero is allowed, as an object spawned under an inactive parent may not have
                    // woken yet.
                    ASSERT_LE(c->awakes, 1);
                }
                if (p) {
                    ASSERT_GE(go->transform()->GetSiblingIndex(), 0);
                }
            }
        }
        // Must come while this seed's rng and pool are still in scope, because OnDestroy and
        // OnDisable act through them.
        Runtime::Get().Reset();
    }
    Debug::SetEchoToStderr(true);
}

} // namespace
