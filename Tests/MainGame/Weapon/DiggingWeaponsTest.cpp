/*
 * Exercises the black hole with its debris, the drill and the ship saw on templates built in code.
 * The fixture's helpers assemble a template with the children each controller looks for, store it
 * and return the controller of a spawned copy. Tests then step frames, or call a controller's
 * method directly, and compare the recorded dig calls, the refresh counter and the blocks left.
 * Many expectations are lists of update numbers, because when a refresh happens matters as much as
 * whether it does.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "MainGame/Scripts/Weapon/BlackholeController.h"
#include "MainGame/Scripts/Weapon/DebrisController.h"
#include "MainGame/Scripts/Weapon/DigmachineController.h"
#include "MainGame/Scripts/Weapon/ShipSawController.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class DiggingWeaponsTest : public WeaponFixture {
protected:
    // The debris template gets two possible colours and a material that the fixture keeps hold of,
    // so a test can tell a cube's own material from the shared one.
    void SetUp() override {
        WeaponFixture::SetUp();
        auto [debris, controller] = Projectile<DebrisController>("Debris", LayermaskMgr::Layer_Debris, 0.5f, true);
        controller->renderColors = {Engine::Color(1, 0, 0, 1), Engine::Color(0, 1, 0, 1)};
        debrisMaterial = std::make_shared<Engine::Material>();
        debris->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(debrisMaterial);
        UseTemplate(PrefabName::Debris, debris);
    }
    // One of the three children is switched off on purpose. The hole collects itself, swirl and
    // ring, which gives the 3 entries that a test expects, and must leave the inactive spark out.
    BlackholeController* Hole(const glm::vec3& at) {
        auto t = Engine::GameObject::CreateTemplate("BlackHole");
        Child(t, "swirl");
        Child(t, "ring");
        Child(t, "spark")->SetActive(false);
        t->AddComponent<BlackholeController>();
        hole_ = t;
        return SpawnAt<BlackholeController>(t, at);
    }
    // Builds a drill whose digging point sits 1.5 below its origin. The dust does not play on
    // awake, so any emission seen in a test was started by the controller or by the test. Speed
    // and radius are set on the template, before the copy is spawned.
    DigmachineController* Drill(const glm::vec3& at, float speed = 30, int radius = 3) {
        auto t = Engine::GameObject::CreateTemplate("DigMachine");
        for (const char* part : {"wing", "body"}) Child(t, part);
        Child(t, "pointDig")->transform()->SetLocalPosition({0, -1.5f, 0});
        Child(t, "effectDig")->AddComponent<Engine::ParticleSystem>()->main.playOnAwake = false;
        auto* d = t->AddComponent<DigmachineController>();
        d->speedMove = speed;
        d->radiusDig = radius;
        drill_ = t;
        return SpawnAt<DigmachineController>(t, at);
    }
    // Without a body the saw gets no collider from this helper, and tests call its methods
    // themselves. With one it is a kinematic trigger box, so that physics reports the contacts.
    // The box size is separate from radiusSaw, so a saw can touch more than it cuts.
    ShipSawController* Saw(const glm::vec3& at, int delayRefresh = 2, bool withBody = false,
                           glm::vec3 boxSize = {3, 0.6f, 3}) {
        auto t = Engine::GameObject::CreateTemplate("ShipSaw");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        Child(t, "spark")->AddComponent<Engine::ParticleSystem>()->main.playOnAwake = false;
        auto* s = t->AddComponent<ShipSawController>();
        s->radiusSaw = 4;
        s->thicknessShip = 3;
        s->delayRefresh = delayRefresh;
        if (withBody) {
            auto* body = t->AddComponent<Engine::Rigidbody>();
            body->SetIsKinematic(true);
            auto* box = t->AddComponent<Engine::BoxCollider>();
            box->SetSize(boxSize);
            box->SetIsTrigger(true);
        }
        saw_ = t;
        return SpawnAt<ShipSawController>(t, at);
    }
    std::vector<DebrisController*> LiveDebris() const {
        return Engine::GameObject::FindObjectsOfType<DebrisController>();
    }

    std::shared_ptr<Engine::Material> debrisMaterial;
    std::shared_ptr<GameObject> hole_, drill_, saw_;
};

TEST_F(DiggingWeaponsTest, ABlackHoleDigsSixAtOnceThenFortyWideningCratersAndClosesAfterSixSeconds) {
    BlackholeController* h = Hole({0, 0, 0});
    // The first crater is made while spawning, before a single frame is stepped.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].radius, 6);
    EXPECT_EQ(h->trParticles.size(), 3u) << "itself and its active descendants";
    std::vector<double> at;
    for (int frame = 1; frame <= 7 * 90; ++frame) {
        const size_t n = calls.size();
        Step();
        // Entry k of this list is the time of crater k + 1, because the crater made at spawn is
        // not in it.
        if (calls.size() > n) at.push_back(frame * kFrame);
        // Two frames before the 6 s mark the hole must still be active, which pins its end from
        // below; the check after the loop pins it from above.
        if (frame == 6 * 90 - 2) {
            EXPECT_TRUE(h->gameObject()->activeSelf());
        }
    }
    EXPECT_FALSE(h->gameObject()->activeSelf()) << "back in the pool 6 s after activation";
    ASSERT_EQ(calls.size(), 41u);
    for (int k = 0; k < 40; ++k) {
        // The radius grows by 0.16 a crater: 7 for k = 0, 7.16 for k = 1, and 7 + 0.16 * 39 =
        // 13.24 for the last.
        EXPECT_NEAR(calls[size_t(k) + 1].radius, 7 + 0.16f * float(k), 1e-4f) << k;
        // Each wait of 0.1 s of game time ends on the first frame at or past it.
        const double gap = at[size_t(k)] - (k > 0 ? at[size_t(k) - 1] : 0.0);
        EXPECT_GE(gap, 0.1 - 1e-6) << k;
        EXPECT_LT(gap, 0.1 + 2 * kFrame) << k;
    }
    EXPECT_NEAR(calls.back().radius, 13.24f, 1e-4f);
}

TEST_F(DiggingWeaponsTest, DebrisComesOnlyFromRaysThatMeetThePlanetAnd99DrawsIn100) {
    // The boundary lies between 98 and 99, so of the draws 0 to 99 only the last gives nothing.
    EXPECT_TRUE(BlackholeController::GivesDebris(0));
    EXPECT_TRUE(BlackholeController::GivesDebris(98));
    EXPECT_FALSE(BlackholeController::GivesDebris(99));
    // No planet: every ray misses.
    Hole({0, 0, 0});
    // Forty waits of 0.1 s take 4 s, or about 4.4 s if each ends a frame late, so this time covers
    // all the craters.
    StepSeconds(4.5);
    EXPECT_TRUE(LiveDebris().empty());
}

TEST_F(DiggingWeaponsTest, ADebrisCubeFliesToWhereTheHoleStoodAndIsPooledThereInItsOwnColour) {
    FillPlanet(20);
    BlackholeController* h = Hole({0.5f, 20.5f, 0.5f});
    // The position is copied now, because the hole is despawned before the cube arrives and the
    // target has to be compared after that.
    const glm::vec3 where = h->transform()->position();
    std::vector<DebrisController*> cubes;
    for (int i = 0; i < 3 * 90 && cubes.empty(); ++i) {
        Step();
        for (DebrisController* c : LiveDebris()) {
            // One that has far to fly, so that it is still on its way when the hole goes.
            if (glm::length(c->transform()->position() - where) > 5) cubes.push_back(c);
        }
    }
    ASSERT_FALSE(cubes.empty());
    // The hole goes; its cubes fly on.
    WeaponUltil::Despawn(h->gameObject());
    DebrisController* cube = cubes.front();
    auto* renderer = cube->gameObject()->GetComponent<Engine::MeshRenderer>();
    EXPECT_NE(renderer->sharedMaterial(), debrisMaterial) << "its own material instance";
    // Tinting a cube through the shared material would recolour every cube that uses it, so the
    // template's material must still be white.
    EXPECT_EQ(debrisMaterial->color(), Engine::Color::white()) << "the shared one is untouched";
    EXPECT_TRUE(renderer->sharedMaterial()->color() == Engine::Color(1, 0, 0, 1) ||
                renderer->sharedMaterial()->color() == Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(cube->transform()->localScale(), glm::vec3(1));
    StepSeconds(4);  // at most 18 units at 5 per second
    EXPECT_FALSE(cube->gameObject()->activeSelf());
    EXPECT_LT(glm::length(cube->transform()->position() - where), 1e-3f);
}

TEST_F(DiggingWeaponsTest, TheDrillRefreshesOnEveryThirdUpdateAndItsDustStopsOnlyEveryTwelfth) {
    FillPlanet(20);
    // Starts with its head inside the planet's reach and drives straight down through it.
    DigmachineController* d = Drill({0.5f, 24, 0.5f}, 5);
    d->StartMove({0.5f, 0, 0.5f});
    std::vector<int> refreshedOn;
    for (int update = 1; update <= 10; ++update) {
        // The counter is compared around a single step, so each refresh is tied to the update that
        // caused it. Ten updates show the period of three three times over.
        const int before = refreshes;
        Step();
        if (refreshes > before) refreshedOn.push_back(update);
    }
    EXPECT_EQ(refreshedOn, (std::vector<int>{1, 4, 7, 10}));
    // The removals themselves ask for no refresh; the drill refreshes on its own rhythm.
    for (const auto& c : calls) EXPECT_FALSE(c.refresh);

    // In open space: the dust, once playing, may stop only on updates 1, 13, 25, ...
    DigmachineController* free = Drill({200, 0, 0}, 5);
    free->StartMove({200, 100, 0});
    auto* dust = free->particleDig;
    std::vector<int> stoppedOn;
    for (int update = 1; update <= 26; ++update) {
        // The dust is started again before every update. If it is not emitting after the step,
        // that very update stopped it, which makes the otherwise invisible check visible.
        dust->Play();
        Step();
        if (!dust->isEmitting()) stoppedOn.push_back(update);
    }
    EXPECT_EQ(stoppedOn, (std::vector<int>{1, 13, 25}));
}

TEST_F(DiggingWeaponsTest, ADrillWhoseRayMeetsNothingRemovesNothingAndAResetEndsItsDrive) {
    FillPlanet(10);
    // At x = 30.5 the drill passes a planet of radius 10 well to the side, so its downward ray has
    // nothing to meet.
    DigmachineController* beside = Drill({30.5f, 40, 0.5f});
    beside->StartMove({30.5f, 0, 0.5f});
    StepSeconds(1);
    EXPECT_TRUE(calls.empty());
    WeaponUltil::Despawn(beside->gameObject());

    DigmachineController* d = Drill({0.5f, 40, 0.5f});
    d->StartMove({0.5f, 0, 0.5f});
    for (int i = 0; i < 180 && calls.empty(); ++i) Step();
    ASSERT_FALSE(calls.empty());
    ResetPlanet();
    planet->Clear();
    FillPlanet(10);
    const int blocks = CountBlocks();
    // Both the number of digs and the number of blocks are taken after the reset and the refill. A
    // drive that survived the reset would change at least one of them.
    const size_t dug = calls.size();
    StepSeconds(3);
    EXPECT_EQ(calls.size(), dug);
    EXPECT_EQ(CountBlocks(), blocks) << "nothing dug on the new planet";
}

TEST_F(DiggingWeaponsTest, ADrillsLastRemovalsAreRefreshedWhenItsDriveEnds) {
    FillPlanet(10);
    // A short drive that ends inside the planet, between two refresh updates.
    DigmachineController* d = Drill({0.5f, 14, 0.5f}, 30);
    // The drive is 4.8 units long, which at 30 a second takes 0.16 s or about 14.4 frames. With
    // refreshes on updates 1, 4, 7, 10 and 13, it ends after 13 and before 16, so the last
    // removals need a refresh of their own.
    d->StartMove({0.5f, 9.2f, 0.5f});
    StepSeconds(1);
    ASSERT_FALSE(d->gameObject()->activeSelf());
    ASSERT_FALSE(calls.empty());
    Step(3);
    EXPECT_EQ(planet->pendingBuildCount(), 0);
    const uint64_t shown = planet->MeshHash();
    // Applying once more must change nothing. A different hash would mean that removed blocks were
    // still part of the drawn mesh.
    Apply();
    EXPECT_EQ(planet->MeshHash(), shown) << "nothing removed is left drawn";
}

TEST_F(DiggingWeaponsTest, TheSawCutsADiscOfItsThicknessAndNeverMakesChunksOverEmptySpace) {
    ShipSawController* s = Saw({0.5f, 0.5f, 0.5f});
    // Removing from an empty grid must not create chunks as a side effect of looking blocks up.
    s->RemoveBlockInRange(3, 4, Engine::kNoBlock);
    Apply();
    EXPECT_EQ(planet->chunkObjectCount(), 0);
    EXPECT_TRUE(planet->grid().chunks().empty());

    planet->FillBoxCorners({-8, -8, -8}, {8, 7, 8}, 5);
    Apply();
    const int before = CountBlocks();
    s->RemoveBlockInRange(3, 4, Engine::kNoBlock);
    // In the plane, offsets from -2 to 2 are cut: the corner (2, 2) gives 4 + 4 = 8, below 3
    // squared. An offset of 3 gives exactly 9 and stays. That makes 25 blocks a layer, and the
    // layers run from -2 to 2 as well.
    EXPECT_EQ(before - CountBlocks(), 125) << "5 layers of 25";
    for (int y = -2; y <= 2; ++y) EXPECT_FALSE(Solid({0.5f, 0.5f + float(y), 2.5f}));
    EXPECT_TRUE(Solid({0.5f, 3.5f, 0.5f}));
    EXPECT_TRUE(Solid({3.5f, 0.5f, 0.5f})) << "the radius is strict";
}

TEST_F(DiggingWeaponsTest, TheSawRefreshesAtItsFirstCutAndThenEveryThirdAndItsSparksRunOn) {
    ShipSawController* s = Saw({0.5f, 0.5f, 0.5f}, 2);
    std::vector<int> refreshedAt;
    for (int contact = 1; contact <= 7; ++contact) {
        const int before = refreshes;
        // The contact is simulated with a null collider, so the handlers have to work without
        // reading it. With a delay of 2, two cuts pass without a refresh between those that have
        // one.
        s->OnTriggerEnter(nullptr);
        if (refreshes > before) refreshedAt.push_back(contact);
        s->OnTriggerExit(nullptr);
        EXPECT_TRUE(s->particleSpark->isPlaying()) << "after contact " << contact;
    }
    EXPECT_EQ(refreshedAt, (std::vector<int>{1, 4, 7}));
}

TEST_F(DiggingWeaponsTest, TheSwingsSecondWaypointLeavesTheTravelLineBy90UnlessTheDrawIsParallel) {
    const glm::vec3 from(0, 0, -100), target(0, 0, -20), mirrored(0, 0, 60);
    // The mirrored point lies as far beyond the target as the start lies before it: -20 + 80 = 60.
    // A draw along the travel line, or a zero draw, gives no sideways direction, and the result
    // then stays on the line.
    EXPECT_EQ(ShipSawController::SwingEnd(from, target, {0, 0, 0.5f}), mirrored);
    EXPECT_EQ(ShipSawController::SwingEnd(from, target, {0, 0, 0}), mirrored);
    const glm::vec3 side = ShipSawController::SwingEnd(from, target, {0.3f, 0, 0.1f});
    // Only the distance and the right angle are checked, so the side to which the swing leaves is
    // free.
    EXPECT_NEAR(glm::length(side - mirrored), 90, 1e-3f);
    EXPECT_NEAR(glm::dot(side - mirrored, glm::vec3(0, 0, 1)), 0, 1e-3f);
}

// A saw wider than its cut stays in touch with the slab it cuts. Chunk colliders keep their
// pairs through a refresh, so it cuts once; a saw that asks for its contacts to start again on
// each rebuild cuts again after every refresh of the chunk under it.
TEST_F(DiggingWeaponsTest, ASawThatAsksCutsAgainWhenTheChunkUnderItIsRebuilt) {
    for (const bool renew : {false, true}) {
        planet->Clear();
        planet->FillBoxCorners({1, 1, 1}, {15, 3, 15}, 5);  // a slab inside chunk (0, 0, 0)
        Apply();
        const int before = CountBlocks();
        // The trigger box is 12 wide and the cut has radius 2, so slab remains under the box after
        // a cut. A delay of 0 makes every cut refresh at once.
        ShipSawController* s = Saw({8, 2.5f, 8}, 0, true, {12, 4, 12});
        s->radiusSaw = 2;
        s->GetComponent<Engine::BoxCollider>()->SetRenewContactsOnRebuild(renew);
        Step(2);
        const int once = CountBlocks();
        EXPECT_LT(once, before) << "it cut on entering";
        // Along the slab, still touching it.
        s->transform()->SetPosition({10, 2.5f, 8});
        Step(10);
        // Its own cut was refreshed under it: a new contact only when it asked for one.
        EXPECT_EQ(CountBlocks() < once, renew) << renew;
        // The saw must go before the next round builds its slab, or it could cut there too.
        WeaponUltil::Despawn(s->gameObject());
    }
}

} // namespace
} // namespace WeaponTest
