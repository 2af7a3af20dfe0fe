/*
 * Steps the runtime by fixed amounts of time and checks where tweens have brought their targets. A
 * tween is made through a factory call, set up by chained calls before the first step, and then
 * moved on by each step until it completes, is killed or loses its target. The fixture resets both
 * the tween list and the runtime, because both are shared by the whole process. Expected values
 * come from elapsed time over duration, put through the ease.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

using namespace Engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Tweens::Reset();
        go = GameObject::Create("mover");
        tr = go->transform();
    }
    // Tweens go first, so none is left pointing at an object the runtime reset removes.
    void TearDown() override {
        Tweens::Reset();
        Runtime::Get().Reset();
    }
    // dt is real time in seconds; with a time scale of 0 only the tweens set to real time move on.
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(dt);
    }
    GameObject* go = nullptr;
    Transform* tr = nullptr;
};
} // namespace

TEST(Ease, ValuesAtFixedFractions) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and Unset gives the same, so it is the default.
    // In-out-quad at 0.25 is 2 * 0.0625 = 0.125. The back eases leave the range 0 to 1 on purpose,
    // so callers must not count on values inside it.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},      {Ease::Unset, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutQuad, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
        // Whatever the curve does in between, it has to start at 0 and end at 1, or a tween would
        // jump at its start or miss its target.
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndEndsExactly) {
    bool done = false;
    Tweens::Move(tr, {10, 0, 0}, 1.0f)->OnComplete([&] { done = true; });
    Frames(5, 0.1);
    EXPECT_NEAR(tr->position().x, 10.0f * 0.75f, 1e-3f);  // out-quad at one half
    // One step more than the second needs: ten additions of 0.1 may fall just short of 1.
    Frames(6, 0.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(tr->position().x, 10.0f);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, SpeedBasedMoveTakesDistanceOverSpeed) {
    auto t = Tweens::Move(tr, {0, 6, 8}, 5.0f);  // 10 units at 5 per second
    // Turns the third argument of Move from a duration into a speed, which is why it is set before
    // the first step.
    t->SetSpeedBased()->SetEase(Ease::Linear);
    Frames(5, 0.1);
    // The start is the origin, so the distance is sqrt(36 + 64) = 10 and the duration 10 / 5 = 2.
    // The half second stepped so far is a quarter of the way.
    EXPECT_FLOAT_EQ(t->Duration(), 2.0f);
    EXPECT_NEAR(tr->position().y, 6.0f * 0.25f, 1e-4f);
    Frames(15, 0.1);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCountLoops) {
    int steps = 0;
    auto t = Tweens::LocalMoveX(tr, 4.0f, 1.0f);
    t->SetEase(Ease::Linear)->SetLoops(3, LoopType::Yoyo)->OnStepComplete([&] { ++steps; });
    // The second loop runs from 4 back to 0, and a quarter of it leaves 4 * 0.75 = 3. Steps of
    // 0.25 add up without rounding, so 12 of them make exactly 3 s.
    Frames(5, 0.25);  // 1.25 s: on the way back
    EXPECT_NEAR(tr->localPosition().x, 3.0f, 1e-4f);
    Frames(7, 0.25);  // 3 s
    // The step callback marks the ends of loops 1 and 2; the end of the last loop does not raise
    // it.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_NEAR(tr->localPosition().x, 4.0f, 1e-4f);  // an odd number of loops ends at the end
}

TEST_F(TweenTest, EndlessRestartLoopNeverCompletes) {
    auto t = Tweens::LocalMoveX(tr, 1.0f, 0.5f);
    t->SetEase(Ease::Linear)->SetLoops(-1);
    Frames(21, 0.1);
    EXPECT_TRUE(t->IsActive());
    // 2.1 s is four whole loops of 0.5 s plus 0.1 s, and 0.1 / 0.5 = 0.2.
    EXPECT_NEAR(tr->localPosition().x, 0.2f, 1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    int completions = 0;
    auto a = Tweens::LocalMoveX(tr, 5.0f, 1.0f);
    a->OnComplete([&] { ++completions; });
    Frames(2, 0.1);
    const float mid = tr->localPosition().x;
    // Returns how many tweens it ended. Without completing, the target stays where it was and
    // OnComplete is not called.
    EXPECT_EQ(Tweens::Kill(tr, false), 1);
    Frames(10, 0.1);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(tr->localPosition().x, mid);

    auto b = Tweens::LocalMoveY(tr, 7.0f, 1.0f);
    b->OnComplete([&] { ++completions; });
    // Completing takes effect within the call: with no frame stepped, the target is at its end
    // value and the callback has run once.
    b->Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(tr->localPosition().y, 7.0f);
    EXPECT_FALSE(Tweens::IsTweening(tr));
}

// One tween and one delayed call follow game time, the other pair real time. The 1.2 s stepped at
// scale 0 finish the real-time pair and must not count toward the others.
TEST_F(TweenTest, GameTimeHeldAtTimeScaleZeroRealTimeGoesOn) {
    auto game = Tweens::LocalMoveX(tr, 1.0f, 1.0f);
    GameObject* other = GameObject::Create("other");
    auto real = Tweens::LocalMoveX(other->transform(), 1.0f, 1.0f);
    real->SetUpdate(true);
    bool called = false, calledReal = false;
    Tweens::DelayedCall(0.5f, [&] { called = true; });
    Tweens::DelayedCall(0.5f, [&] { calledReal = true; }, true);
    Time::SetTimeScale(0);
    Frames(12, 0.1);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 0.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(calledReal);
    EXPECT_TRUE(real->IsComplete());
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 1.0f);
    Time::SetTimeScale(1);
    // 0.6 s of game time passes the 0.5 s delay, which starts from nothing because the held time
    // added none.
    Frames(6, 0.1);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, DelayReadsTheStartWhenItEnds) {
    auto t = Tweens::LocalMoveX(tr, 10.0f, 1.0f);
    t->SetDelay(0.5f)->SetEase(Ease::Linear);
    Frames(2, 0.1);
    tr->SetLocalPosition({5, 0, 0});  // moved during the delay: the tween starts from here
    Frames(8, 0.1);                    // 0.5 s into the tween
    // The last 0.5 s cover half the way from 5 to 10. A start read when the tween was made would
    // give 5 instead.
    EXPECT_NEAR(tr->localPosition().x, 7.5f, 1e-3f);
}

// Deactivating a target does not stop its tween. Destroying it does, and then OnComplete stays
// silent, since the end was never reached.
TEST_F(TweenTest, InactiveTargetGoesOnDestroyedTargetEndsQuietly) {
    bool completed = false;
    Tweens::LocalMoveX(tr, 1.0f, 0.3f);
    go->SetActive(false);
    Frames(4, 0.1);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1.0f);

    GameObject* doomed = GameObject::Create("doomed");
    Tweens::LocalMoveX(doomed->transform(), 1.0f, 1.0f)->OnComplete([&] { completed = true; });
    Object::Destroy(doomed);
    // Longer than the tween's 1 s, so a tween still alive would have completed and set the flag.
    Frames(12, 0.1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, SpeedBasedPathMeasuresAlongTheCurve) {
    // A straight path: its measured length is the sum of the legs.
    auto p = Tweens::Path(tr, {{3, 0, 0}, {3, 4, 0}}, 1.0f);
    p->SetOrientToPath(true)->SetSpeedBased()->SetEase(Ease::Linear);
    // The length is checked after a first step. The legs add up to 3 + 4 = 7, and at speed 1 the
    // duration equals the measured length.
    Frames(1, 0.01);
    EXPECT_NEAR(p->pathLength(), 7.0f, 0.3f);
    EXPECT_NEAR(p->Duration(), p->pathLength(), 1e-4f);
    // 10 s is well beyond the 7 s or so the path takes, even at the upper end of the tolerance.
    Frames(1000, 0.01);
    EXPECT_TRUE(p->IsComplete());
    EXPECT_NEAR(tr->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(tr->position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(tr->forward().y, 1.0f, 0.05f);  // facing along the last leg
}

TEST_F(TweenTest, RotationsShortWayAndBeyond360) {
    Tweens::Rotate(tr, {0, 0, 270}, 1.0f)->SetEase(Ease::Linear);  // short way: -90
    Frames(5, 0.1);
    EXPECT_NEAR(tr->eulerAngles().z, 315.0f, 0.1f);
    // The first rotation is only half done and would go on writing over the reset below.
    Tweens::KillAll();
    tr->SetLocalRotation(glm::quat(1, 0, 0, 0));
    bool done = false;
    // FastBeyond360 takes the angle as given. The short way to 720 would be no turn at all.
    Tweens::Rotate(tr, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear)->OnUpdate([&] {
        done = true;
    });
    Frames(3, 0.125);  // 3/8 of 720 = 270
    EXPECT_TRUE(done);
    EXPECT_NEAR(tr->eulerAngles().z, 270.0f, 0.1f);
}

TEST_F(TweenTest, ShakeReturnsToTheStart) {
    tr->SetLocalPosition({1, 2, 3});
    auto s = Tweens::ShakePosition(tr, 1.0f, glm::vec3(0.3f), 30, 90, false, false);
    Frames(3, 0.1);
    EXPECT_GT(glm::length(tr->localPosition() - glm::vec3(1, 2, 3)), 1e-4f);
    // Each axis may swing by 0.3, so the offset can be up to 0.3 * sqrt(3) long; 1.74 is just
    // above that root.
    EXPECT_LE(glm::length(tr->localPosition() - glm::vec3(1, 2, 3)), 0.3f * 1.74f);
    Frames(10, 0.1);
    EXPECT_TRUE(s->IsComplete());
    // Compared exactly: the start is put back as it was, with no leftover from the swings.
    EXPECT_EQ(tr->localPosition(), glm::vec3(1, 2, 3));
}

// Full randomness: each swing end lies within `randomness` degrees of the reverse of the last.
// With no randomness the swings go straight back and forth; every end is at full strength.
TEST_F(TweenTest, ShakeInFullRandomnessModeStaysWithinItsCone) {
    struct Case {
        float randomness;
        float maxCos;  // the largest cosine allowed between consecutive swings
    };
    // The cosine limit is minus the cosine of the randomness: 0 for 90 degrees, -1 for 0 and
    // -0.866 for 30, each with a little tolerance.
    for (const Case c : {Case{90, 1e-4f}, Case{0, -1 + 1e-4f}, Case{30, -0.866f + 1e-3f}}) {
        SCOPED_TRACE(c.randomness);
        tr->SetLocalPosition({0, 0, 0});
        // Built directly to choose the mode; Tweens::Add hands it to the list that the steps
        // drive. The shared pointer kept here lets the test ask for completion afterwards.
        auto shake = std::make_shared<ShakeTween>(tr, ShakeKind::Position, 1.0f, glm::vec3(0.5f), 10, c.randomness,
                                                  false, false, 1234, ShakeRandomnessMode::Full);
        Tweens::Add(shake);
        glm::vec3 last(0);
        // Ten swings in 1 s match steps of 0.1 s, so each frame is read at a swing's end. The loop
        // takes nine, as the last one goes back to the start.
        for (int i = 0; i < 9; ++i) {
            Frames(1, 0.1);
            const glm::vec3 p = tr->localPosition();
            EXPECT_NEAR(glm::length(p), 0.5f, 1e-3f);
            if (i > 0) {
                // Both swings are 0.5 long, so dividing the dot product by 0.25 gives the cosine
                // between them.
                EXPECT_LE(glm::dot(p, last) / 0.25f, c.maxCos);
            }
            last = p;
        }
        Frames(2, 0.1);
        EXPECT_TRUE(shake->IsComplete());
        EXPECT_EQ(tr->localPosition(), glm::vec3(0));
    }
}

TEST_F(TweenTest, LocalRotateQuaternionTurnsTheLocalRotationUnderATurnedParent) {
    auto* parent = GameObject::Create("body");
    parent->transform()->SetEulerAngles({0, 90, 0});
    tr->SetParent(parent->transform(), false);
    const glm::quat end = Transform::FromEuler({0, 0, 90});
    Tweens::LocalRotateQuaternion(tr, end, 1.0f)->SetEase(Ease::Linear);
    Frames(5, 0.1);
    const glm::quat half = glm::slerp(glm::quat(1, 0, 0, 0), end, 0.5f);
    // q and -q are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(tr->localRotation(), half)), 1.0f, 1e-4f);
    Frames(6, 0.1);
    EXPECT_NEAR(std::fabs(glm::dot(tr->localRotation(), end)), 1.0f, 1e-6f);
    // World rotation is parent times local. A tween that wrote the world rotation would miss this
    // by the parent's 90 degrees.
    EXPECT_NEAR(std::fabs(glm::dot(tr->rotation(), parent->transform()->rotation() * end)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, UIColourFadeFillAndAnchorTweens) {
    auto* img = go->AddComponent<Image>();
    img->SetColor(Color(1, 0, 0, 1));
    img->SetFillAmount(1);
    Tweens::ColorTo(img, Color(0, 0, 1, 1), 1.0f)->SetEase(Ease::Linear);
    Tweens::FillAmount(img, 0.0f, 1.0f)->SetEase(Ease::Linear);
    auto* rt = go->GetComponent<RectTransform>();
    Tweens::AnchorPosX(rt, 100.0f, 1.0f)->SetEase(Ease::Linear);
    Frames(5, 0.1);
    EXPECT_NEAR(img->color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(img->color().b, 0.5f, 1e-4f);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(rt->anchoredPosition().x, 50.0f, 1e-3f);
    // The colour and fill tweens belong to the image, so they are not counted and keep running.
    EXPECT_EQ(Tweens::Kill(tr), 1);  // the anchor tween targets the transform
    // Completes both remaining tweens at once, halfway through, which puts colour and fill at
    // their exact end values.
    Tweens::Kill(img, true);
    EXPECT_EQ(img->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(img->fillAmount(), 0.0f);
    Tweens::Fade(img, 0.0f, 0.5f);
    Frames(6, 0.1);
    EXPECT_EQ(img->color().a, 0.0f);
}
