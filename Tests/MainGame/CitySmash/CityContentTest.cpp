/*
 * Places the game's real templates in a world and checks that they are laid out as the scripts
 * expect: tags, layers, bodies, colliders and children. It then runs them, to see that buildings
 * stand until broken and return on restart, that cars drive off, and that pens hold complete
 * animals. Templates come from the prefab manager by name, and a recursive walk visits the parts
 * of each placed object.
 */
#include <functional>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics3D/Collider.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/CitySmash/TowerController.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

using namespace CitySmash;

namespace {

class CityContentTest : public CityObjectsFixture {
protected:
    // Returns null after a recorded failure, since a fatal assertion cannot be used in a function
    // that returns a value; callers check the result where they need it.
    Engine::GameObject* Place(PrefabName name, const glm::vec3& at) {
        const auto& t = GameMgr::instance->prefabMgr->GetPrefab(name);
        EXPECT_TRUE(t) << EnumNames::ToString(name);
        if (!t) return nullptr;
        Engine::GameObject* go = Engine::Object::Instantiate(t.get());
        // Moved after it has been created, so scripts that note their home position on creation
        // must take in the later place.
        go->transform()->SetPosition(at);
        return go;
    }
    // Visits the parent before its children and goes down to the leaves.
    static void Walk(Engine::Transform* t, const std::function<void(Engine::GameObject*)>& f) {
        f(t->gameObject());
        for (Engine::Transform* c : t->children()) Walk(c, f);
    }
    // Every piece: a box collider and a body on its root, every fragment a "debris" body on
    // "debris" with a box; returns the number of fragments.
    static int CheckPieces(Engine::GameObject* root, const char* what) {
        int fragments = 0;
        Walk(root->transform(), [&](Engine::GameObject* go) {
            auto* piece = go->GetComponent<GroupFractionController>();
            // Leaves only this visit; the walk goes on to the children.
            if (!piece) return;
            EXPECT_NE(go->GetComponent<Engine::BoxCollider>(), nullptr) << what;
            EXPECT_NE(piece->OwnBody(), nullptr) << what;
            // Each direct child of a piece is taken as a fragment, so a helper object placed there
            // would fail these checks.
            for (Engine::Transform* c : go->transform()->children()) {
                Engine::GameObject* f = c->gameObject();
                EXPECT_TRUE(f->CompareTag("debris")) << what << " " << f->name();
                EXPECT_EQ(f->layer(), Layer("debris")) << what << " " << f->name();
                EXPECT_NE(f->GetComponent<Engine::Rigidbody>(), nullptr) << what << " " << f->name();
                EXPECT_NE(f->GetComponent<Engine::BoxCollider>(), nullptr) << what << " " << f->name();
                ++fragments;
            }
        });
        return fragments;
    }
};

// Places 25 templates, lets them settle, breaks all their pieces at once and restarts. Positions
// are noted after settling, and the piece pointers are kept across the break, so a piece has to
// survive as an object while its fragments fly.
TEST_F(CityContentTest, EveryBuildingIsMadeOfPiecesThatBreakAndComeBack) {
    using P = PrefabName;
    float x = -72;
    int row = 0;
    for (P name : {P::Tower1, P::Tower2, P::Tower3, P::Tower4, P::Tower5, P::Tower6, P::Shop1, P::Shop2, P::Shop3,
                   P::tree_01, P::tree_02, P::tree_03, P::tree_05, P::tree_06, P::tree_07, P::tree_08, P::Farm1, P::Farm2,
                   P::Farm3, P::Farm4, P::Farm5, P::Farm6, P::Farm7, P::Fence, P::Fan}) {
        const char* what = EnumNames::ToString(name).data();
        // Two rows on the ground.
        Engine::GameObject* go = Place(name, {x, 0, row * 20.0f});
        x += 12;
        // From -72 to 72 in steps of 12 there are 13 places, so the 25 templates fill one row at z
        // = 0 and 12 places of the next at z = 20.
        if (x > 75) x = -72, ++row;
        ASSERT_NE(go, nullptr) << what;
        if (auto* tower = go->GetComponent<TowerController>()) {
            // A tower has a child per storey, two more, and one for a ground floor: five storeys
            // with a ground floor make eight.
            EXPECT_EQ(go->transform()->childCount(), tower->storeyCount() + 2 + (tower->isGroundFloor ? 1 : 0)) << what;
        }
        EXPECT_GT(CheckPieces(go, what), 0) << what;
    }
    // Left alone, everything stands: no storey breaks on the one below it.
    Seconds(4);
    for (auto* p : Engine::GameObject::FindObjectsOfType<GroupFractionController>()) {
        EXPECT_FALSE(p->isBreaked) << p->gameObject()->name();
        // Allows for a little settling, while a storey that dropped by its own height would show.
        EXPECT_LT(glm::length(p->transform()->position() - p->defaultPos), 0.2f) << p->gameObject()->name();
    }
    // Each whole-number draw gives 0, which lies below the firing percentage of 9 set below, so
    // that fires are lit without depending on chance.
    CityDraws::ScriptIntsForTesting([](int, int) { return 0; });
    std::vector<GroupFractionController*> pieces;
    std::vector<glm::vec3> placed;
    for (auto* p : Engine::GameObject::FindObjectsOfType<GroupFractionController>()) {
        placed.push_back(p->transform()->position());
        p->percentFiring = 9;
        p->ForceBreak();
        pieces.push_back(p);
    }
    // An empty function hands the draws back to the ordinary source.
    CityDraws::ScriptIntsForTesting({});
    EXPECT_GT(state->cntFireEffectInScene, 0);
    // Gives the fragments time to scatter, so that the restart has something to put back.
    Seconds(2);
    events->onRestartCityDestroy();
    // The shared count has to fall with the fires, or a new round would begin with some already
    // counted.
    EXPECT_EQ(state->cntFireEffectInScene, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        GroupFractionController* p = pieces[i];
        EXPECT_NE(p->OwnBody(), nullptr);
        EXPECT_EQ(BurningFragments(p), 0);
        // Back where it was placed, not where it was created.
        EXPECT_LT(glm::length(p->transform()->position() - placed[i]), 0.2f) << p->gameObject()->name();
    }
    const auto& trees = Engine::GameObject::FindObjectsOfType<GroupFractionController>();
    int treeCount = 0;
    for (auto* p : trees) treeCount += p->isTree;
    // One tree piece for each of the seven tree templates, and none flagged among the other
    // buildings.
    EXPECT_EQ(treeCount, 7);
}

// The cars stand 10 apart in z and drive along x, so they stay out of each other's way.
TEST_F(CityContentTest, CarsAreFoundBehindTheirCollidersAndDoNotSeeThemselves) {
    using P = PrefabName;
    float z = -20;
    for (P name : {P::Car1, P::Car2, P::Car3}) {
        Engine::GameObject* go = Place(name, {0, 0.05f, z});
        z += 10;
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->CompareTag("car"));
        auto* car = go->GetComponent<BaseCarController>();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->trPointRaycast, nullptr);
        ASSERT_NE(car->trFirePoint, nullptr);
        EXPECT_EQ(car->trFirePoint->childCount(), 0);
        int colliders = 0;
        Walk(go->transform(), [&](Engine::GameObject* o) {
            // A part may carry more than one collider, and a hit on whichever one must lead to the
            // same car and body.
            for (Engine::Collider* c : o->GetComponents<Engine::Collider>()) {
                ++colliders;
                EXPECT_TRUE(o->CompareTag("car"));
                EXPECT_EQ(o->layer(), Layer("debris"));
                EXPECT_EQ(CityActorLookup::FindCar(c).car, car);
                EXPECT_EQ(CityActorLookup::FindCar(c).body, car->m_rigibody);
            }
        });
        EXPECT_GT(colliders, 0);
    }
    Seconds(1);
    for (auto* car : Engine::GameObject::FindObjectsOfType<BaseCarController>()) {
        EXPECT_FALSE(car->isStoped);
        // The colliders are on the layer the car looks at for obstacles, so a nose placed inside
        // one would leave the car standing.
        EXPECT_GT(glm::length(car->m_rigibody->velocity()), 1.0f) << car->gameObject()->name();
    }
}

TEST_F(CityContentTest, PensHoldLivingAnimalsAndPropsAreLooseBlocks) {
    using P = PrefabName;
    int animals = 0;
    float x = -20;
    for (P name : {P::Farm5, P::Farm6, P::Farm7}) {
        Engine::GameObject* pen = Place(name, {x, 0, 0});
        x += 20;
        Walk(pen->transform(), [&](Engine::GameObject* o) {
            auto* a = o->GetComponent<BaseAnimalController>();
            if (!a) return;
            ++animals;
            EXPECT_TRUE(o->CompareTag("animal"));
            EXPECT_EQ(o->layer(), Layer("debris"));
            EXPECT_NE(a->m_rigibody, nullptr);
            // Ends this visit only, as the assertion returns from the lambda; the animals after it
            // are still checked.
            ASSERT_NE(a->m_animator, nullptr);
            EXPECT_TRUE(a->m_animator->controller());
            EXPECT_EQ(CityActorLookup::FindAnimal(o->GetComponent<Engine::Collider>()), a);
        });
    }
    // The total over the three pens together.
    EXPECT_EQ(animals, 9);
    // The tag decides how a blast treats the prop: cubes are pushed only when the row allows it,
    // debris is pushed and may burn. Placing goes on from x = 40, clear of the pens.
    for (auto [name, tag] : {std::pair{P::Box1, "cube"}, {P::Straw1, "cube"}, {P::Straw2, "cube"}, {P::Vegetable1, "debris"},
                             {P::Carrot, "debris"}}) {
        Engine::GameObject* go = Place(name, {x, 0, 5});
        x += 3;
        EXPECT_TRUE(go->CompareTag(tag)) << EnumNames::ToString(name);
        // A kinematic body would ignore pushes and hang where it was placed.
        EXPECT_FALSE(go->GetComponent<Engine::Rigidbody>()->isKinematic());
        EXPECT_TRUE(go->GetComponent<Engine::BoxCollider>()->enabled());
    }
}

} // namespace
