/*
 * Draws, taps and erases with a simulated finger and reads the result from the manager's counters
 * or its number of children. A tool is selected first, then Finger feeds positions frame by frame,
 * with its flags telling a held finger from a lifted one and marking a new touch. Strokes, box
 * edges, caps, warnings and the lock are each tried at their limits. Many expected numbers rest on
 * the stamp: four lattice points at rest, and two new ones for each 0.1 moved.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

namespace {

using D = DotElementType;

class LifeBoxToolsTest : public LifeBoxFixture {};

// Each stamp covers a 2 x 2 patch, so a step of 0.1 shares two points with the last one and adds
// two. Moving 1.0 stamps at ten places; the first is already filled and the other nine add 18, so
// 4 becomes 22. The end point waits for the next frame, which brings 24.
TEST_F(LifeBoxToolsTest, StoneStrokeStampsAlongTheWayButNotAtTheFinger) {
    mgr->SelectElement(D::Stone);
    Finger({0, 0}, true, true);
    EXPECT_EQ(mgr->cnt_dot_element, 4);
    Finger({1.0f, 0});
    EXPECT_EQ(mgr->cnt_dot_element, 22) << "stamps at 0, 0.1 ... 0.9 of the way";
    Finger({1.0f, 0});
    EXPECT_EQ(mgr->cnt_dot_element, 24) << "the finger's own cell on the next frame";
}

// A line is drawn between two positions of the same unbroken touch. A lift, a new touch or a lock
// breaks it, and the stroke starts over at the finger with a single stamp of four.
TEST_F(LifeBoxToolsTest, SlowStrokesSecondTouchesAndLiftedLocksDrawNoLine) {
    mgr->SelectElement(D::Stone);
    Finger({0, 0}, true, true);
    for (int i = 1; i <= 5; ++i) Finger({0.1f * i, 0});
    EXPECT_EQ(mgr->cnt_dot_element, 4 + 2 * 5) << "one stamp per frame";
    Finger({0.5f, 0}, false);
    Finger({1.5f, 1.5f}, true, true);
    EXPECT_EQ(mgr->cnt_dot_element, 18) << "a second touch never joins the first";
    Lock(true);
    Finger({-1.5f, -1.5f});
    Finger({-1.5f, 0.5f});
    EXPECT_EQ(mgr->cnt_dot_element, 18) << "the brush ignores a locked finger";
    Lock(false);
    // Had the position from before the lock been kept, this frame would have drawn a line and
    // added far more than four.
    Finger({-1.5f, 0.5f});
    EXPECT_EQ(mgr->cnt_dot_element, 22) << "a lifted lock starts a new stroke at the finger";
}

// Two checks apply: the centre must lie in the box, edges included, and then each point must as
// well. At x = 2.1 the centre fails and nothing is placed, while at x = -2.0 the centre passes but
// half the stamp falls outside, leaving two.
TEST_F(LifeBoxToolsTest, StampsStayInTheBoxAndSkipTakenPoints) {
    mgr->SelectElement(D::Stone);
    Finger({2.0f, 2.0f}, true, true);
    EXPECT_EQ(mgr->cnt_dot_element, 4) << "a centre on the edge is inside";
    Finger({2.0f, 2.0f}, false);
    Finger({2.1f, 0}, true, true);
    EXPECT_EQ(mgr->cnt_dot_element, 4) << "a centre outside places nothing";
    Finger({2.1f, 0}, false);
    Finger({-2.0f, 0}, true, true);
    EXPECT_EQ(mgr->cnt_dot_element, 6) << "points left of the box are skipped";
}

// The second tap lands on the body placed by the first and the third lies outside the box. Both
// are dropped silently, because the warning is kept for reached caps.
TEST_F(LifeBoxToolsTest, TapPlacesOneBodyInsideTheBoxOnly) {
    UseTemplate(D::Thunder, StandIn(D::Thunder, "thunder"));
    mgr->SelectElement(D::Thunder);
    const double warned = mgr->lastTimeShowWarningLimit;
    const int box = mgr->transform()->childCount();  // the box itself
    Finger({2.0f, -2.0f}, true, true);
    EXPECT_EQ(mgr->transform()->childCount(), box + 1) << "a tap on the edge is inside";
    Finger({2.0f, -2.0f}, false);
    Finger({2.0f, -2.0f}, true, true);
    Finger({3.0f, 0}, false);
    Finger({3.0f, 0}, true, true);
    EXPECT_EQ(mgr->transform()->childCount(), box + 1) << "on an element or outside: nothing";
    EXPECT_EQ(mgr->lastTimeShowWarningLimit, warned) << "and no warning";
}

TEST_F(LifeBoxToolsTest, MissingTemplatePlacesNothing) {
    // Both the loaded prefab and the path are replaced, so the template can neither be reused nor
    // loaded again.
    prefabs().dictElementPrefab[D::Virus]._prefab.reset();
    prefabs().dictElementPrefab[D::Virus].resoucePath = "DotElements/none-such";
    const int box = mgr->transform()->childCount();
    mgr->SelectElement(D::Virus);
    Finger({0, 0}, true, true);
    Finger({1, 0});
    EXPECT_EQ(mgr->dictCountElement.at(D::Virus), 0);
    EXPECT_EQ(mgr->transform()->childCount(), box);
}

// The cap of 750 is tested once per frame and not per body. At 749 the frame may still draw, and
// its whole stroke adds nine stamps of two, reaching 767. The next frame finds the cap passed,
// places nothing and warns.
TEST_F(LifeBoxToolsTest, DotCapLetsTheFrameFinishThenWarns) {
    mgr->SelectElement(D::Stone);
    Finger({-1.0f, 0}, true, true);
    mgr->cnt_dot_element = 749;
    // A time far in the past, so the pause between warnings cannot hide one. The value also tells
    // whether a warning came, since showing one overwrites it with the current time.
    mgr->lastTimeShowWarningLimit = -100;
    Finger({0, 0});
    EXPECT_EQ(mgr->cnt_dot_element, 749 + 18) << "the whole stroke of that frame";
    EXPECT_EQ(mgr->lastTimeShowWarningLimit, -100);
    Finger({1.0f, 0});
    EXPECT_EQ(mgr->cnt_dot_element, 749 + 18) << "capped from the next frame on";
    EXPECT_EQ(mgr->lastTimeShowWarningLimit, Engine::Time::time()) << "and warned";
    Finger({1.0f, 0}, false);
    mgr->lastTimeShowWarningLimit = -100;
    Finger({3.0f, 0}, true, true);
    EXPECT_EQ(mgr->lastTimeShowWarningLimit, -100) << "no warning for a finger outside the box";
}

// The gap must be greater than three seconds; exactly 3.0 still counts as too soon.
TEST_F(LifeBoxToolsTest, WarningsComeMoreThanThreeSecondsApart) {
    struct Case {
        double ago;
        bool shown;
    };
    for (const Case& c : {Case{2.9, false}, Case{3.0, false}, Case{3.01, true}}) {
        const double now = Engine::Time::time();
        mgr->lastTimeShowWarningLimit = now - c.ago;
        mgr->ShowWarningLimit();
        EXPECT_EQ(mgr->lastTimeShowWarningLimit == now, c.shown) << c.ago;
    }
    // Paused: game time stands still, so one warning and no more.
    mgr->cnt_dot_element = 750;
    mgr->SelectElement(D::Water);
    Engine::Time::SetTimeScale(0);
    mgr->lastTimeShowWarningLimit = Engine::Time::time() - 10;
    Finger({0, 0}, true, true);
    const double shown = mgr->lastTimeShowWarningLimit;
    EXPECT_EQ(shown, Engine::Time::time());
    // Four hundred frames pass while game time stands still. A warning timed by real time or by
    // frames could come again here.
    for (int i = 0; i < 400; ++i) Finger({0, 0});
    EXPECT_EQ(mgr->lastTimeShowWarningLimit, shown);
    EXPECT_EQ(mgr->cnt_dot_element, 750);
}

// Even far beyond the 750 cap, a stamp of fire still places its four bodies.
TEST_F(LifeBoxToolsTest, FireAndThunderAreNeverCapped) {
    mgr->cnt_dot_element = 5000;
    UseTemplate(D::Fire, StandIn(D::Fire, "fire", 0.001f));
    const int box = mgr->transform()->childCount();
    mgr->SelectElement(D::Fire);
    Finger({0, 0}, true, true);
    EXPECT_EQ(mgr->transform()->childCount(), box + 4);
}

TEST_F(LifeBoxToolsTest, TapCaps) {
    struct Case {
        D kind;
        // The counter the cap is read from, which can belong to another kind: a tree seed is
        // limited by the trees, so the sixth is allowed at five and the next refused at six.
        D key;
        int live;
        bool placed;
    };
    const Case cases[] = {
        {D::Male, D::Male, 9, true},         {D::Female, D::Female, 10, false},
        {D::SeedTree, D::Tree, 5, true},     {D::SeedTree, D::Tree, 6, false},
        {D::Bomb, D::Bomb, 4, true},         {D::Thunder, D::Thunder, 1000, true},
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        UseTemplate(c.kind, StandIn(c.kind));
        // Males and females share one human counter with a cap of ten, so it is set in place of a
        // count per kind.
        if (c.kind == D::Male || c.kind == D::Female) mgr->cnt_human_element = c.live;
        else if (c.kind != D::Thunder) mgr->dictCountElement.at(c.key) = c.live;
        mgr->lastTimeShowWarningLimit = -100;
        mgr->SelectElement(c.kind);
        const int before = mgr->transform()->childCount();
        Finger({0.5f, 0.5f}, true, true);
        Finger({0.5f, 0.5f}, false);
        EXPECT_EQ(mgr->transform()->childCount() - before, c.placed ? 1 : 0) << int(c.kind) << " at " << c.live;
        // Placing and warning exclude each other: a refused tap must warn and a successful one
        // must not.
        EXPECT_EQ(mgr->lastTimeShowWarningLimit != -100, !c.placed) << int(c.kind);
        mgr->ClearAll();
    }
}

// At rest the cap is tested before the stamp, so 149 may grow by four to 153. Along a stroke it is
// tested as the drops are placed, so the same 149 stops at exactly 150.
TEST_F(LifeBoxToolsTest, VirusCapAtRestAndAlongAStroke) {
    // Small enough that a drop placed off its lattice point never covers a neighbouring point.
    UseTemplate(D::Virus, StandIn(D::Virus, "virus", 0.001f));
    mgr->dictCountElement.at(D::Virus) = 149;
    mgr->SelectElement(D::Virus);
    Finger({0, 0}, true, true);
    EXPECT_EQ(mgr->dictCountElement.at(D::Virus), 153) << "a stamp at rest takes up to 4";
    mgr->ClearAll();
    Finger({0, 0}, false);
    mgr->dictCountElement.at(D::Virus) = 149;
    Finger({-1.0f, -1.0f}, true, true);
    // The touch that begins the stroke has already placed drops, so the count is put back to one
    // below the cap before the finger moves.
    mgr->dictCountElement.at(D::Virus) = 149;
    Finger({1.0f, -1.0f});
    EXPECT_EQ(mgr->dictCountElement.at(D::Virus), 150) << "along a stroke it stops at the cap";
}

TEST_F(LifeBoxToolsTest, EraserSkipsTheWallsAndWorksUnderTheLock) {
    mgr->SelectElement(D::Stone);
    Finger({0, 0}, true, true);
    Finger({0, 0}, false);
    ASSERT_EQ(mgr->cnt_dot_element, 4);
    auto wall = Engine::GameObject::Create("wall");
    wall->SetTag("boundary");
    wall->SetLayer(Engine::LayerMask::NameToLayer("solid"));
    wall->transform()->SetPosition({0.15f, 0, 0});
    wall->AddComponent<Engine::BoxCollider2D>()->SetSize({0.05f, 1});
    // The lock is set before the eraser is chosen and held during the touch. It stops the brush,
    // but the eraser must still remove all four stones.
    Lock(true);
    mgr->SelectEraser();
    Finger({0, 0}, true, true);
    EXPECT_EQ(mgr->cnt_dot_element, 0);
    EXPECT_TRUE(wall->activeSelf()) << "walls come from no pool and stay";
    Lock(false);
}

} // namespace
