/*
 * Plays a Pixie's whole flight in stepped game time and checks its phases: a 5 s approach, a 2 s
 * hover, one shot per ring slot 0.3 s apart, a 2 s pause and the flight back to its pool. The
 * fixture builds the templates, the two static logs note the shots as they appear, and the tests
 * compare those notes with positions and times read between steps. The shot is also tested alone,
 * because it must stay still until it gets a direction. Pixie() has to run before a shot is
 * spawned, since it builds the shot template and clears the shot list.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/Weapon/BulletUxie.h"
#include "MainGame/Scripts/Weapon/UxieController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

// Notes every shot as it is handed out.
class ShotList final : public Engine::Behaviour {
public:
    // Shared by all tests of the process and holding raw pointers, so Pixie() empties it before a
    // new template can add to it; pointers from an earlier test must not be read.
    static inline std::vector<GameObject*> shots;
    void OnEnable() override { shots.push_back(gameObject()); }
};

class UxieControllerTest : public CreatureFixture {
protected:
    static constexpr float kBulletSpeed = 25;

    // A Pixie with `slots` ring slots, each with its start marker, and a shot template that
    // notes every spawn.
    std::shared_ptr<GameObject> Pixie(int slots) {
        auto [shot, bullet] = Projectile<BulletUxie>("PixieShot", LayermaskMgr::Layer_Bullet, 0.3f, false, true);
        bullet->speed = kBulletSpeed;
        bullet->radiusHole = 2;
        shot->AddComponent<SpawnLog>()->label = "PixieShot";
        shot->AddComponent<ShotList>();
        ShotList::shots.clear();
        shotTemplate = shot;
        auto t = Engine::GameObject::CreateTemplate("Pixie");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        Child(t, "model");
        Engine::GameObject* ring = Child(t, "trContainBullet");
        for (int i = 0; i < slots; ++i) {
            // Slots sit 2 units apart from x = -2, so three slots lie at -2, 0 and 2. Each marker
            // is half a unit above its slot, which lets the distance check in ShotTimes tell the
            // marker from the slot itself.
            Engine::GameObject* slot = Engine::GameObject::Create("slot" + std::to_string(i), ring->transform());
            slot->transform()->SetLocalPosition({float(i) * 2 - 2, 1, 0});
            Engine::GameObject::Create("start", slot->transform())->transform()->SetLocalPosition({0, 0.5f, 0});
        }
        AddAnimator(t, {{"Idle", ""}, {"Attack", "SpawnBullets"}});
        t->AddComponent<UxieController>()->bulletPrefab = shot;
        keep.push_back(t);
        return t;
    }
    // Steps until the shot count reaches n (or the time runs out); the times of each new shot.
    // Each shot must start at the marker of the slot of its own index.
    std::vector<double> ShotTimes(GameObject* pixie, int n, double within) {
        std::vector<double> times;
        const double end = Now() + within;
        while (Now() < end && int(times.size()) < n) {
            // Entry i of the whole log is matched with slot i, so the log must be empty when the
            // flight's first shot is due; a shot spawned by hand earlier would shift the indices.
            // If several shots fall in one step they share one time, and the result can then hold
            // more than n times.
            const size_t before = SpawnLog::entries.size();
            Step();
            for (size_t i = before; i < SpawnLog::entries.size(); ++i) {
                times.push_back(Now());
                const glm::vec3 marker = Slot(pixie, int(i))->GetChild(0)->position();
                EXPECT_LT(glm::distance(SpawnLog::entries[i].position, marker), 0.2f) << "shot " << i;
            }
        }
        return times;
    }
    static Engine::Transform* Slot(GameObject* pixie, int i) {
        return pixie->transform()->Find("trContainBullet")->GetChild(i);
    }
    std::shared_ptr<GameObject> shotTemplate;
    std::vector<std::shared_ptr<GameObject>> keep;
};

TEST_F(UxieControllerTest, FiresOneShotPerSlotInChildOrderAtTheCentreThenLeavesForItsPool) {
    auto t = Pixie(3);
    auto* pixie = SpawnAt<UxieController>(t, {0, 0, 130});
    GameObject* go = pixie->gameObject();
    const double start = Now();
    pixie->StartMoving({0, 0, 30});
    // Just past the 5 s approach, so the Pixie is hovering. The distance d read here is a range of
    // 55 to 65, not a fixed number, and the later timings are worked out from it.
    StepSeconds(5.05);
    const float d = go->transform()->position().z;
    EXPECT_GE(d, 55);
    EXPECT_LE(d, 65);
    EXPECT_NEAR(glm::length(glm::vec2(go->transform()->position())), 0, 1e-3);
    EXPECT_TRUE(SpawnLog::entries.empty()) << "it hovers first";
    EXPECT_TRUE(Playing(go, "Idle"));

    const auto times = ShotTimes(go, 3, 4);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0] - start, 7, 2 * kFrame) << "5 s approach, then 2 s hover";
    EXPECT_NEAR(times[1] - times[0], 0.3, 1.5 * kFrame);
    EXPECT_NEAR(times[2] - times[1], 0.3, 1.5 * kFrame);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Slot(go, i)->gameObject()->activeSelf()) << "slot " << i;
    // ShotTimes returns in the very step in which the third shot appears. One more frame runs
    // before the velocities are read.
    Step();
    ASSERT_EQ(ShotList::shots.size(), 3u);
    for (GameObject* shot : ShotList::shots) {
        const glm::vec3 v = shot->GetComponent<Engine::Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, 0, 1e-3);
        EXPECT_NEAR(v.y, 0, 1e-3);
        EXPECT_NEAR(v.z, -kBulletSpeed, 1e-3) << "along the Pixie's facing, toward the centre";
    }

    // 2 s pause, then out to 140 at 12 u/s.
    StepSeconds(2.1);
    // The pause and the extra frame above leave about 0.1 s of flight, roughly 1.3 units at 12
    // units per second, so the Pixie must still be within 1.5 of its hover point.
    EXPECT_LT(go->transform()->position().z, d + 1.5f);
    // From d = 60 the way out takes 80 / 12 = 6.67 s, and 0.3 s is added as slack.
    StepSeconds((140 - d) / 12 + 0.3);
    EXPECT_FALSE(go->activeSelf());

    // The spent Pixie went to the pool with its slots switched off and its model turned. Reuse has
    // to undo both, or a second flight would start with no visible shots in its ring.
    auto* again = SpawnAt<UxieController>(t, {0, 0, 130});
    ASSERT_EQ(again->gameObject(), go) << "the pooled one";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(go, i)->gameObject()->activeSelf()) << "slot " << i;
    EXPECT_EQ(go->transform()->GetChild(0)->localRotation(), glm::quat(1, 0, 0, 0)) << "model turned back";
}

TEST_F(UxieControllerTest, WithoutSlotsItFiresNothingAndLeavesTwoSecondsAfterItsAttack) {
    auto* pixie = SpawnAt<UxieController>(Pixie(0), {0, 130, 0});
    GameObject* go = pixie->gameObject();
    pixie->StartMoving({0, 30, 0});
    // The attack begins at 7 s. The next 1.9 s end at 8.95 s, still inside the 2 s wait, and
    // another 0.3 s reach 9.25 s, when it must be moving outward.
    StepSeconds(7.05);
    ASSERT_TRUE(Playing(go, "Attack"));
    const float hover = go->transform()->position().y;
    StepSeconds(1.9);
    EXPECT_FLOAT_EQ(go->transform()->position().y, hover);
    StepSeconds(0.3);
    EXPECT_GT(go->transform()->position().y, hover);
    StepSeconds((140 - hover) / 12 + 0.3);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(SpawnLog::entries.empty());
}

TEST_F(UxieControllerTest, AShotWaitsForItsSendOffAndComesBackStillFromThePool) {
    // Called for the shot template it builds; this Pixie itself is never spawned, and `keep` holds
    // its template.
    Pixie(0);
    auto* shot = SpawnAt<BulletUxie>(shotTemplate, {0, 0, 100});
    auto* body = shot->gameObject()->GetComponent<Engine::Rigidbody>();
    Step(3);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    EXPECT_NEAR(shot->transform()->position().z, 100, 1e-4);
    // The direction is three units long on purpose: the shot must fly at 25, not 75, so the length
    // of the vector may not scale the speed.
    shot->StartMoveToDirection({0, 0, -3});
    EXPECT_EQ(body->velocity(), glm::vec3(0, 0, -kBulletSpeed));
    SimplePool::Despawn(shot->gameObject());
    // The shot was moving when it was despawned. The same object must come back at rest, otherwise
    // a reused shot would drift before its send-off.
    auto* again = SpawnAt<BulletUxie>(shotTemplate, {0, 0, 100});
    ASSERT_EQ(again, shot);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
}

TEST_F(UxieControllerTest, AResetDuringTheHoverCancelsItsAttackAndLeavesNoHandlerBehind) {
    auto t = Pixie(2);
    const int before = ResetHandlers();
    auto* pixie = SpawnAt<UxieController>(t, {0, 0, 130});
    pixie->StartMoving({0, 0, 30});
    Step();
    auto* shot = SpawnAt<BulletUxie>(shotTemplate, {0, 0, 100});
    // One handler for the Pixie and one for the shot. Both must be gone after the reset, or each
    // spawn would leave another behind.
    EXPECT_EQ(ResetHandlers(), before + 2);
    // Six seconds in, the approach is over and the hover has 1 s left, so the reset hits while the
    // attack is still pending.
    StepSeconds(6);
    ASSERT_TRUE(pixie->pendingAttack().IsRunning());
    ResetPlanet();
    EXPECT_FALSE(pixie->gameObject()->activeSelf());
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_EQ(ResetHandlers(), before);

    // Started again at once: the old hover must not make it attack 1 s later.
    auto* again = SpawnAt<UxieController>(t, {0, 0, 130});
    ASSERT_EQ(again, pixie);
    pixie->StartMoving({0, 0, 30});
    StepSeconds(1.5);
    EXPECT_TRUE(Playing(pixie->gameObject(), "Idle"));
    EXPECT_TRUE(SpawnLog::entries.size() == 1u) << "only the shot spawned by hand";
    // The new flight is now 7.1 s old: its attack and first shot came at about 7 s, and the second
    // shot is not due until 7.3 s.
    StepSeconds(5.6);
    EXPECT_TRUE(Playing(pixie->gameObject(), "Attack")) << "its own hover still ends in an attack";
    EXPECT_EQ(SpawnLog::entries.size(), 2u) << "first shot of the new flight";
    ResetPlanet();
    EXPECT_EQ(ResetHandlers(), before);
}

} // namespace
} // namespace WeaponTest
