/*
 * Pins down when a destructible piece breaks and what happens to its parts. A whole piece moves as
 * one body with kinematic fragments; damage above a threshold removes that body and sets the
 * fragments loose, some of them burning. Damage arrives through direct calls, contacts, explosions
 * and earthquakes. After creation or a restart a piece first settles for about a second, which
 * most tests wait out, since contacts and quakes do no damage during it. Scripted draws replace
 * chance.
 */
#include <glm/geometric.hpp>

#include "Engine/Physics3D/Collision.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

using CitySmash::CityDraws;
using CitySmash::GroupFractionController;

namespace {

class GroupFractionTest : public CityObjectsFixture {};

TEST_F(GroupFractionTest, ImpactDamageBreaksOnlyAboveTheThreshold) {
    struct Case {
        float damage;
        bool broken;
    };
    // The limit itself is harmless: 400 leaves the piece whole and 400.5 breaks it.
    for (const Case& c : {Case{400, false}, Case{400.5f, true}, Case{0, false}}) {
        auto* piece = SettledPiece({0, 0, 0});
        piece->ImpactDamage(c.damage);
        EXPECT_EQ(piece->isBreaked, c.broken) << c.damage;
        EXPECT_EQ(piece->OwnBody() == nullptr, c.broken) << c.damage;
        EXPECT_EQ(FragmentsLoose(piece), c.broken) << c.damage;
        // The next piece is created at the same spot, so this one has to be gone from the physics
        // world first.
        Engine::Object::Destroy(piece->gameObject());
        Fixed();
    }
}

TEST_F(GroupFractionTest, AddedDamageAccumulatesAndStartsAgainAfterARestart) {
    auto* piece = SettledPiece({0, 0, 0});
    // Six hits add up to 360, below the limit of 400; the seventh makes 420 and breaks the piece.
    for (int i = 0; i < 6; ++i) piece->AddDamage(60);
    EXPECT_FALSE(piece->isBreaked);
    EXPECT_FLOAT_EQ(piece->cntDamage, 360);
    piece->AddDamage(60);
    EXPECT_TRUE(piece->isBreaked);
    EXPECT_TRUE(FragmentsLoose(piece));

    events->onRestartCityDestroy();
    EXPECT_EQ(piece->cntDamage, 0);
    Seconds(1.1);
    // The same six hits leave the piece whole again, which they could not do if any of the earlier
    // 420 had been kept.
    for (int i = 0; i < 6; ++i) piece->AddDamage(60);
    EXPECT_FALSE(piece->isBreaked);
    EXPECT_NE(piece->OwnBody(), nullptr);
}

TEST_F(GroupFractionTest, ExplosionMovesAnIntactPieceWholeAndPushesABrokenOnesFragments) {
    auto* intact = SettledPiece({0, 0, 0});
    const glm::vec3 start = intact->transform()->position();
    const glm::vec3 fragmentLocal = Fragments(intact)[0]->transform()->localPosition();
    // Damage of exactly 400 does not break the piece, so only the push is seen. The centre lies at
    // lower x, so the piece moves towards +x.
    intact->ExplosionDamage(400, 10, {-3, 0.5f, 0});
    Fixed(5);
    EXPECT_FALSE(intact->isBreaked);
    const glm::vec3 moved = intact->transform()->position() - start;
    EXPECT_GT(moved.x, 0.05f);
    // The fragments ride along, still kinematic.
    for (Engine::GameObject* f : Fragments(intact)) EXPECT_TRUE(f->GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(Fragments(intact)[0]->transform()->localPosition(), fragmentLocal);
    // Broken now, each fragment goes on from where the piece carried it.
    const glm::vec3 carried = Fragments(intact)[0]->transform()->position();
    intact->ForceBreak();
    Fixed();
    EXPECT_LT(glm::length(Fragments(intact)[0]->transform()->position() - carried), 0.2f);

    auto* broken = SettledPiece({20, 0, 0}, 4);
    broken->ForceBreak();
    // The right half moved away, out of touch of the left half.
    for (Engine::GameObject* f : Fragments(broken)) {
        // The moved fragments end up beyond x 30, so x 25 cleanly separates the two halves in the
        // count below.
        if (f->transform()->position().x > 20) f->transform()->SetPosition(f->transform()->position() + glm::vec3(10, 0, 0));
    }
    Seconds(1);
    std::vector<glm::vec3> before;
    // Taken after a second of rest, so that only the change caused by the explosion is measured.
    for (Engine::GameObject* f : Fragments(broken)) before.push_back(f->GetComponent<Engine::Rigidbody>()->velocity());
    // From 1 left of the piece, radius 3.5 reaches the left two columns only.
    broken->ExplosionDamage(100, 3.5f, {17, 0.5f, 0});
    Fixed();
    int pushed = 0, other = 0;
    std::vector<Engine::GameObject*> frags = Fragments(broken);
    for (size_t i = 0; i < frags.size(); ++i) {
        const glm::vec3 dv = frags[i]->GetComponent<Engine::Rigidbody>()->velocity() - before[i];
        // The vertical part is masked out so that gravity and ground contact do not count as a
        // push.
        const bool moved = glm::length(dv * glm::vec3(1, 0, 1)) > 0.3f;
        (frags[i]->transform()->position().x < 25 ? pushed : other) += moved;
    }
    EXPECT_EQ(pushed, 4);
    EXPECT_EQ(other, 0);
}

TEST_F(GroupFractionTest, ContactDamageGrowsWithImpulseAndDisplacement) {
    struct Case {
        float impulse;
        float moved;
        bool broken;
    };
    // Each pair tests one source with the other at zero: a displacement of 3.6 holds and 3.61
    // breaks, an impulse of 200 holds and 200.5 breaks.
    const Case cases[] = {{0, 3.6f, false}, {0, 3.61f, true}, {200, 0, false}, {200.5f, 0, true}};
    float x = 0;
    for (const Case& c : cases) {
        auto* piece = SettledPiece({x, 0, 0});
        x += 20;
        // Moved along z, where the ground lets it slide freely.
        piece->transform()->SetPosition(piece->defaultPos + glm::vec3(0, 0, c.moved));
        Engine::Collision hit;
        hit.impulse = {0, c.impulse, 0};
        // Called directly with a made-up collision, which gives an exact impulse that a simulated
        // impact could not.
        piece->OnCollisionEnter(hit);
        EXPECT_EQ(piece->isBreaked, c.broken) << c.impulse << " " << c.moved;
    }
}

// Here the impulse comes from a real simulated impact, so this also checks that contacts reach the
// piece at all.
TEST_F(GroupFractionTest, AHeavyBlockDroppedOnAPieceBreaksItAndALightOneDoesNot) {
    struct Case {
        float mass, height;
        bool broken;
    };
    float x = 0;
    for (const Case& c : {Case{50, 5, true}, Case{1, 1, false}}) {
        auto* piece = SettledPiece({x, 0, 0});
        Engine::GameObject* block = Engine::GameObject::Create("Block");
        block->transform()->SetPosition({x, 2 + c.height, 0});
        block->AddComponent<Engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        block->AddComponent<Engine::Rigidbody>()->SetMass(c.mass);
        x += 20;
        Seconds(1.5);
        EXPECT_EQ(piece->isBreaked, c.broken) << c.mass;
    }
}

TEST_F(GroupFractionTest, SettlingIgnoresContactsButNotWeapons) {
    auto* piece = Piece({0, 0, 0});
    Engine::Collision hard;
    // Five times the impulse that a settled piece withstands.
    hard.impulse = {0, 1000, 0};
    piece->OnCollisionEnter(hard);
    EXPECT_NE(piece->OwnBody(), nullptr);
    EXPECT_TRUE(piece->isSettling());

    piece->ImpactDamage(500);
    EXPECT_EQ(piece->OwnBody(), nullptr);
    // Runs past the end of the settling second, which must not turn the broken piece back into a
    // whole one.
    Seconds(1.5);
    EXPECT_TRUE(piece->isBreaked);
    EXPECT_TRUE(FragmentsLoose(piece));
}

TEST_F(GroupFractionTest, ANewSettlingSecondReplacesTheRunningOne) {
    auto* piece = Piece({0, 0, 0});
    Seconds(0.6);
    piece->ResetDefaultPos();
    Seconds(0.6);
    // A piece reads as broken while it settles. At 1.2 seconds the first period would have ended,
    // but the one restarted at 0.6 runs until 1.6, so the body must still be frozen.
    EXPECT_TRUE(piece->isBreaked) << "freed by the first settling second";
    EXPECT_EQ(piece->OwnBody()->constraints(), Engine::FreezeAll);
    Seconds(0.6);
    EXPECT_FALSE(piece->isBreaked);
    EXPECT_EQ(piece->OwnBody()->constraints(), Engine::RigidbodyConstraintsNone);
}

TEST_F(GroupFractionTest, ABrokenPieceLeavesTheWorldAtOnceAndASameFrameRestartGivesAFreshBody) {
    auto* piece = SettledPiece({0, 0, 0});
    Engine::Rigidbody* old = piece->OwnBody();
    piece->ForceBreak();
    EXPECT_EQ(piece->OwnBody(), nullptr);
    // No step has run since the break, so the body has to be removed immediately and not at the
    // end of the frame.
    EXPECT_EQ(piece->gameObject()->GetComponent<Engine::Rigidbody>(), nullptr);
    events->onRestartCityDestroy();
    Engine::Rigidbody* fresh = piece->OwnBody();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_FLOAT_EQ(fresh->mass(), GroupFractionController::kMass);
    // The new body carries the piece: lifted a little, it falls back onto the ground once
    // settled (softly enough to stay whole).
    Seconds(1.1);
    piece->transform()->SetPosition({0, 0.3f, 0});
    Seconds(1);
    EXPECT_NEAR(piece->transform()->position().y, 0, 0.1f);
    EXPECT_FALSE(piece->isBreaked);
}

TEST_F(GroupFractionTest, BreakingLightsFragmentsByTheDrawAndNeverAGroundPiece) {
    struct Case {
        int draw;
        bool isGround;
        int burning;
    };
    float x = 0;
    // With percentFiring at 9 a draw of 8 lights all four fragments and 9 lights none. A ground
    // piece stays unlit even at 0.
    for (const Case& c : {Case{8, false, 4}, Case{9, false, 0}, Case{0, true, 0}}) {
        auto* piece = Piece({x, 0, 0}, 2, c.isGround);
        x += 20;
        Seconds(1.1);
        CityDraws::ScriptIntsForTesting([&](int, int) { return c.draw; });
        piece->percentFiring = 9;
        piece->ImpactDamage(1000);
        // An empty function ends the scripting, so the fixed draw does not leak into the next
        // piece.
        CityDraws::ScriptIntsForTesting({});
        EXPECT_EQ(BurningFragments(piece), c.burning) << c.draw << " " << c.isGround;
    }
    EXPECT_EQ(state->cntFireEffectInScene, 4);
}

TEST_F(GroupFractionTest, ForceBreakFreezesTheRotationOfAFifth) {
    auto* piece = SettledPiece({0, 0, 0});
    int next = 0;
    // Draws of 19 and 0 freeze the rotation, 20 and 50 do not: the limit is 20. The list depends
    // on two draws per fragment in this order; another draw in between would shift the rest.
    const int draws[] = {19, 99, 20, 99, 0, 99, 50, 99};  // constraint draw, then fire draw, per fragment
    CityDraws::ScriptIntsForTesting([&](int, int) { return draws[next++ % 8]; });
    piece->ForceBreak();
    std::vector<uint32_t> got;
    for (Engine::GameObject* f : Fragments(piece)) got.push_back(f->GetComponent<Engine::Rigidbody>()->constraints());
    EXPECT_EQ(got, (std::vector<uint32_t>{Engine::FreezeRotation, 0, Engine::FreezeRotation, 0}));
}

TEST_F(GroupFractionTest, RestartPutsOutFiresAndRestoresFragmentsButKeepsOtherChildren) {
    auto* piece = Piece({0, 0, 0}, 2, false, true);
    Seconds(1.1);
    std::vector<Engine::GameObject*> frags = Fragments(piece);
    Engine::GameObject* part = frags[0]->transform()->Find("ModelPart")->gameObject();
    const glm::vec3 rest = frags[1]->transform()->localPosition();

    // Repeated to show that a restored piece can break, burn and be restored again with nothing
    // left over from the round before.
    for (int round = 0; round < 3; ++round) {
        CityDraws::ScriptIntsForTesting([](int, int) { return 0; });
        piece->percentFiring = 100;
        piece->ImpactDamage(1000);
        CityDraws::ScriptIntsForTesting({});
        // A fragment switched off during play must come back with the restart.
        frags[2]->SetActive(false);
        Seconds(0.5);
        ASSERT_GT(state->cntFireEffectInScene, 0);
        events->onRestartCityDestroy();
        EXPECT_EQ(state->cntFireEffectInScene, 0) << round;
        EXPECT_EQ(BurningFragments(piece), 0) << round;
        EXPECT_TRUE(frags[2]->activeSelf()) << round;
        EXPECT_EQ(part->transform()->parent(), frags[0]->transform()) << round;
        EXPECT_EQ(frags[1]->transform()->localPosition(), rest) << round;
        for (Engine::GameObject* f : frags) EXPECT_TRUE(f->GetComponent<Engine::Rigidbody>()->isKinematic());
        Seconds(1.1);
    }
}

TEST_F(GroupFractionTest, EarthquakeBreaksAnIntactPieceAtTheFourteenthRaiseAndShakesLooseFragments) {
    CityDraws::ScriptIntsForTesting([](int, int) { return 30; });
    // On a kinematic ground piece the quake's pushes add no contact damage of their own.
    auto* piece = Piece({0, 0, 0}, 2, true);
    Seconds(1.1);
    int raises = 0;
    // Thirteen raises at a draw of 30 make 390, still under 400, and the fourteenth makes 420. The
    // cap of 20 ends the loop if the piece never breaks.
    while (!piece->isBreaked && raises < 20) {
        events->onEarthQuake(25);
        ++raises;
        Fixed(10);
    }
    EXPECT_EQ(raises, 14);

    // Broken: each fragment gets a push.
    Seconds(2);
    // The two seconds before this let the fragments come to rest, so the speed measured next comes
    // from the quake.
    events->onEarthQuake(25);
    Fixed();
    int moving = 0;
    for (Engine::GameObject* f : Fragments(piece)) moving += glm::length(f->GetComponent<Engine::Rigidbody>()->velocity()) > 0.1f;
    EXPECT_EQ(moving, 4);

    // A free piece is pushed about.
    auto* free = SettledPiece({-20, 0, 0});
    events->onEarthQuake(25);
    Fixed();
    EXPECT_GT(glm::length(free->OwnBody()->velocity()), 0.1f);

    // Settling: no damage taken.
    auto* settling = Piece({20, 0, 0});
    // Twenty raises are more than enough to break a settled piece, yet here the damage must stay
    // at exactly 0.
    for (int i = 0; i < 20; ++i) events->onEarthQuake(25);
    EXPECT_EQ(settling->cntDamage, 0);
    EXPECT_NE(settling->OwnBody(), nullptr);
}

} // namespace
