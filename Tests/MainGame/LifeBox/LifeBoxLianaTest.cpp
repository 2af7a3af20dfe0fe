/*
 * Checks a liana's life: growth by water and time, choice of direction, leaves, loss of tiles, and
 * its return to the pool. Tiles are laid either directly with LayTile, for a known shape, or by
 * Grow, which goes through the water contact and a random direction. Most damage is delivered as a
 * hand-made contact naming the touched part, while one test lets the physics world find it. The
 * recurring rule is that a lost tile must be both inactive and detached, because the body
 * container's children are what the liana counts as its tiles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/DotElement/BombElement.h"
#include "MainGame/Scripts/DotElement/LeafLiana.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/DotElement/TilePlantElement.h"
#include "Tests/MainGame/LifeBox/LifeBoxPlantFixture.h"

namespace {

using D = DotElementType;
using A = AroundType;

class LifeBoxLianaTest : public LifeBoxPlantFixture {
protected:
    // The failed expectation does not stop the test, so a null liana would still reach the caller.
    LianaElement* NewLiana(glm::vec2 at = {0, 0}) {
        auto* liana = PutAs<LianaElement>(D::Liana, at);
        EXPECT_NE(liana, nullptr);
        return liana;
    }
    // A liana with tiles on the given cells, no leaf due.
    LianaElement* LianaOn(std::initializer_list<glm::ivec2> cells) {
        LianaElement* liana = NewLiana();
        // The first leaf comes when the number of tiles reaches this value, so 1000 keeps leaves
        // out of these short bodies.
        liana->cntLengthSpawnLeaf = 1000;
        for (glm::ivec2 c : cells) liana->LayTile(c);
        return liana;
    }
    // Children are in the order they were laid, so back() is the tip. The list is a snapshot:
    // tiles that fall later stay in it, which lets a test look at them after they have left the
    // liana.
    static std::vector<TilePlantElement*> Tiles(const LianaElement* liana) {
        std::vector<TilePlantElement*> out;
        for (Engine::Transform* t : liana->trContainBody->children()) out.push_back(t->GetComponent<TilePlantElement>());
        return out;
    }
    static Engine::Collider2D* PartOf(TilePlantElement* tile) { return tile->GetComponent<Engine::Collider2D>(); }
    // Grows once: enough drops after the wait.
    void Grow(LianaElement* liana) {
        // The wait comes before the drops because a drop only causes growth once the time has
        // passed. With deltaWaterGrowup at 2, three drops follow; growing resets the count, so
        // they add one tile.
        Run(liana->minTimeGrowup + 0.05, 0.05);
        for (int i = 0; i <= liana->deltaWaterGrowup; ++i) Drop(liana->gameObject());
    }
    // Matches the liana's cells only while its root lies at the origin, where NewLiana puts it by
    // default.
    Engine::GameObject* StoneAtCell(glm::ivec2 cell, float pitch) { return Put(D::Stone, glm::vec2(cell) * pitch); }
};

TEST_F(LifeBoxLianaTest, GrowsOnlyWithEnoughDropsAndTime) {
    LianaElement* liana = NewLiana();
    liana->deltaWaterGrowup = 2;
    liana->minTimeGrowup = 1;
    const double start = Engine::Time::time();
    ASSERT_DOUBLE_EQ(liana->lastTimeGrowup, start);
    // Takes times since the start, not durations: at(0.6) after at(0.5) runs about 0.1 seconds.
    // Each call also hands over one drop, so the calls below count drops as well as time.
    auto at = [&](double t) {
        Run(t - (Engine::Time::time() - start), 0.05);
        Drop(liana->gameObject());
        return liana->trContainBody->childCount();
    };
    EXPECT_EQ(at(0.5), 0);
    EXPECT_EQ(at(0.6), 0);
    EXPECT_EQ(at(0.7), 0) << "three drops, but not yet the time";
    // This is the fourth drop. The third already met the water condition but came too early, so
    // growth waits for a drop and does not start by itself when the time is up.
    EXPECT_EQ(at(1.2), 1) << "the next drop after the wait grows";
    EXPECT_EQ(liana->cntWaterAttract, 0);
    EXPECT_EQ(liana->cntLengthBody, 1);

    // The body already has one tile, so it is now full. Time and three drops again satisfy both
    // growth conditions, leaving the length limit as the only thing that holds it back.
    liana->maxLengthBody = 1;
    Run(1.1, 0.05);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Drop(liana->gameObject())->activeSelf()) << "still drunk when full";
    EXPECT_EQ(liana->trContainBody->childCount(), 1);
}

TEST_F(LifeBoxLianaTest, DirectionDrawsFollowTheListSize) {
    struct Case {
        int size, d, index;
    };
    // The draws sit on both sides of each boundary. For five entries, 29 picks index 2, 30 to 54
    // pick 1, 55 to 79 pick 3, 80 to 89 pick 0 and 90 picks 4, so the middle of the list, straight
    // up when nothing is blocked, is the likeliest.
    const Case cases[] = {{1, 99, 0}, {2, 49, 0}, {2, 50, 1}, {3, 29, 1}, {3, 30, 0}, {3, 59, 0}, {3, 60, 2},
                          {4, 24, 1}, {4, 25, 2}, {4, 49, 2}, {4, 50, 0}, {4, 74, 0}, {4, 75, 3},
                          {5, 29, 2}, {5, 30, 1}, {5, 54, 1}, {5, 55, 3}, {5, 79, 3}, {5, 80, 0}, {5, 89, 0}, {5, 90, 4}};
    for (const Case& c : cases) EXPECT_EQ(LianaElement::PickIndex(c.size, c.d), c.index) << c.size << " at " << c.d;
}

TEST_F(LifeBoxLianaTest, CandidatesSkipStoneAndTheTileBeforeTheTip) {
    struct Case {
        const char* what;
        std::vector<glm::ivec2> tiles;
        std::vector<glm::ivec2> stones;  // cells
        std::vector<A> left;
    };
    // Stones are given relative to the tip, tiles relative to the root. In the last case all five
    // upward and sideways neighbours are stone, and only then do the two downward diagonals
    // appear.
    const Case cases[] = {
        {"all free", {}, {}, {A::Left, A::TopLeft, A::Top, A::TopRight, A::Right}},
        {"stone above", {}, {{0, 1}}, {A::Left, A::TopLeft, A::TopRight, A::Right}},
        // Tip (0, 1), the tile before it at (1, 1); an older tile at (-1, 1) may be grown over.
        {"back onto the last but one", {{-1, 1}, {1, 1}, {0, 1}}, {}, {A::Left, A::TopLeft, A::Top, A::TopRight}},
        {"boxed in", {}, {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}}, {A::DownLeft, A::DownRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgr->ClearAll();
        LianaElement* liana = LianaOn({});
        for (glm::ivec2 t : c.tiles) liana->LayTile(t);
        for (glm::ivec2 s : c.stones) {
            // Without tiles the root's own cell, (0, 0), serves as the tip.
            const glm::ivec2 tip = c.tiles.empty() ? glm::ivec2(0) : c.tiles.back();
            StoneAtCell(tip + s, liana->sizeTileBody);
        }
        Grow(liana);
        EXPECT_EQ(liana->listDirectionCanGrowup, c.left);
        ASSERT_EQ(int(Tiles(liana).size()), int(c.tiles.size()) + 1);
        const glm::ivec2 tip = c.tiles.empty() ? glm::ivec2(0) : c.tiles.back();
        // The direction is drawn at random, so the test asks only whether the step from the old
        // tip is one of the listed candidates.
        const glm::ivec2 laid = Tiles(liana).back()->cell - tip;
        const bool listed = std::any_of(c.left.begin(), c.left.end(), [&](A a) {
            // The table holds floats; rounding gives whole cells that can be compared exactly.
            const glm::vec2 o = GameConfig::dictIndexArounds().at(a);
            return glm::ivec2(int(std::lround(o.x)), int(std::lround(o.y))) == laid;
        });
        EXPECT_TRUE(listed) << "laid at " << laid.x << "," << laid.y;
        EXPECT_NEAR(Tiles(liana).back()->transform()->localPosition().x, float(Tiles(liana).back()->cell.x) * liana->sizeTileBody, 1e-6f);
    }
}

TEST_F(LifeBoxLianaTest, LeavesComeEveryFewTilesAndGrowOneStepPerGrowth) {
    for (int minLength : {3, -10}) {
        SCOPED_TRACE(minLength);
        mgr->ClearAll();
        LianaElement* liana = NewLiana();
        liana->minLengthSpawnLeaf = minLength;
        // The leaf count is drawn when a liana is spawned, so the new minimum takes effect only
        // after this one has gone back to the pool and been handed out again.
        SimplePool::Despawn(liana->gameObject());
        liana = NewLiana();
        // The draw is the minimum plus 0 to 7. From 3 it gives 3 to 10; from -10 it stays below 1,
        // and the leaf then comes with the very first tile.
        const int due = std::max(1, liana->cntLengthSpawnLeaf);
        EXPECT_GE(liana->cntLengthSpawnLeaf - minLength, 0);
        EXPECT_LE(liana->cntLengthSpawnLeaf - minLength, 7);
        // The limit of 20 lies beyond the latest possible leaf, tile 10, and ends the loop if none
        // ever comes.
        int tile = 0;
        while (liana->trContainLeaf->childCount() == 0 && tile < 20) liana->LayTile({0, ++tile});
        EXPECT_EQ(tile, due) << "the first leaf sits on tile min + r";
        auto* leaf = liana->trContainLeaf->GetChild(0)->GetComponent<LeafLiana>();
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->transform()->localPosition(), Tiles(liana).back()->transform()->localPosition());
        // Only the size is fixed at 15; the sign of x is the random mirror, and it must carry over
        // to the target scale.
        EXPECT_FLOAT_EQ(std::abs(leaf->startLocalscale.x), 15);
        const float length = glm::length(leaf->targetLocalscale);
        EXPECT_GE(length, 70 - 1e-3f);
        EXPECT_LE(length, 79 + 1e-3f);
        EXPECT_EQ(leaf->targetLocalscale.x > 0, leaf->startLocalscale.x > 0) << "the mirror is kept";
        // Euler angles are read as 0 to 360, so 295 to 359 is a turn of 65 down to 1 degrees
        // clockwise.
        const float turn = leaf->transform()->GetChild(0)->localEulerAngles().z;
        EXPECT_TRUE(turn >= 295 - 1e-3f && turn <= 359 + 1e-3f) << turn;
        EXPECT_EQ(leaf->cntGrowup, 1) << "grown once with the tile it came with";
        liana->LayTile({0, ++tile});
        EXPECT_EQ(leaf->cntGrowup, 2);
        // Scale moves in a straight line from 15 to the target, one step per laid tile. With ten
        // steps and a target of 50, two growths give 15 + 35 * 0.2 = 22.
        const float t = 2.0f / float(leaf->targetStepGrowup);
        EXPECT_NEAR(leaf->transform()->localScale().y, 15 + (leaf->targetLocalscale.y - 15) * t, 1e-3f);
    }
}

TEST_F(LifeBoxLianaTest, BurningOrPoisonedTilesFallAfterTheirLife) {
    LianaElement* liana = LianaOn({{0, 1}, {0, 2}, {0, 3}});
    std::vector<TilePlantElement*> tiles = Tiles(liana);
    tiles[1]->SetPoison();
    EXPECT_EQ(tiles[1]->GetComponentInChildren<Engine::SpriteRenderer>()->color(), tiles[1]->colorPoison);
    // Up to half a second is added to the base life, so the runs below are timed from the tile's
    // own value and straddle it by 0.1 seconds.
    const float life = tiles[1]->cntlifeTime;
    EXPECT_GE(life, tiles[1]->lifeTime);
    EXPECT_LE(life, tiles[1]->lifeTime + 0.5f);
    Run(life - 0.1, 0.02);
    EXPECT_TRUE(tiles[1]->gameObject()->activeSelf());
    Run(0.2, 0.02);
    EXPECT_FALSE(tiles[1]->gameObject()->activeSelf());
    EXPECT_EQ(tiles[1]->transform()->parent(), nullptr) << "a fallen tile leaves its liana";
    EXPECT_TRUE(liana->gameObject()->activeSelf());
    // Two of three tiles are enough for the liana to stay.
    EXPECT_EQ(liana->trContainBody->childCount(), 2);

    // One of two falls: the one left cannot carry the liana.
    tiles[2]->isFiring = true;
    // Lianas are counted under their seed's key, so that is the count that must drop by one when
    // the whole plant goes.
    const int count = Count(D::LianaSeed);
    // The extra 0.6 seconds outlast the half second that may be added to a tile's life.
    Run(tiles[2]->lifeTime + 0.6, 0.02);
    EXPECT_FALSE(liana->gameObject()->activeSelf());
    EXPECT_FALSE(tiles[0]->gameObject()->activeSelf());
    EXPECT_EQ(tiles[0]->transform()->parent(), nullptr);
    EXPECT_EQ(Count(D::LianaSeed), count - 1);
}

TEST_F(LifeBoxLianaTest, FireThunderToxicAndVirusActOnTheTouchedTileOnly) {
    struct Case {
        D by;
        bool burns, poisons;
    };
    const Case cases[] = {{D::Fire, true, false}, {D::Thunder, true, false}, {D::Toxic, false, true}, {D::Virus, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.by));
        mgr->ClearAll();
        LianaElement* liana = LianaOn({{0, 1}, {0, 2}});
        std::vector<TilePlantElement*> tiles = Tiles(liana);
        // No frame is stepped in this test, so whatever happens to the tiles comes from the
        // contacts handed over below, not from where this element lies.
        Engine::GameObject* by = Put(c.by, {1, 1});
        // The root's own collider is no tile.
        Touch(by, liana->gameObject(), liana->GetComponent<Engine::Collider2D>());
        // The acting element receives the contact and the tile is named as the touched part. That
        // the first tile stays unharmed also shows that the root contact did not spread to the
        // body.
        Touch(by, liana->gameObject(), PartOf(tiles[1]));
        EXPECT_EQ(tiles[1]->isFiring, c.burns);
        EXPECT_EQ(tiles[1]->isPoison, c.poisons);
        EXPECT_FALSE(tiles[0]->isFiring || tiles[0]->isPoison);
    }
}

// Through the physics world: a rising fire meets a tile of the liana's body, and the contact names
// that tile as the touching part.
TEST_F(LifeBoxLianaTest, ARisingFireLightsTheTileItMeets) {
    LianaElement* liana = LianaOn({{1, 1}, {1, 2}, {1, 3}});
    std::vector<TilePlantElement*> tiles = Tiles(liana);
    Put(D::Fire, {0.1f, -0.03f});
    // Stops at the first frame that lights the lowest tile, so the far tile is checked before the
    // fire can rise on to it.
    for (int i = 0; i < 10 && !tiles[0]->isFiring; ++i) Step();
    EXPECT_TRUE(tiles[0]->isFiring);
    EXPECT_FALSE(tiles[2]->isFiring);
}

TEST_F(LifeBoxLianaTest, AcidDissolvesOneTileAndTheLianaStays) {
    LianaElement* liana = LianaOn({{0, 1}, {0, 2}});
    std::vector<TilePlantElement*> tiles = Tiles(liana);
    Engine::GameObject* acid = Put(D::Acid, {1, 1});
    Touch(acid, liana->gameObject(), PartOf(tiles[1]));
    EXPECT_TRUE(acid->activeSelf());
    EXPECT_FALSE(tiles[1]->gameObject()->activeSelf());
    EXPECT_EQ(tiles[1]->transform()->parent(), nullptr) << "no stale tip left behind";
    // Unlike burning, where one tile left of two brings the liana down, acid removes just the tile
    // and leaves the rest standing.
    EXPECT_TRUE(liana->gameObject()->activeSelf()) << "no whole-liana check";
    ASSERT_EQ(liana->trContainBody->childCount(), 1);
    // The liana goes on from its remaining tile, and the pool's tile comes back clean.
    liana->LayTile({0, 2});
    EXPECT_EQ(liana->trContainBody->childCount(), 2);
    // A tile from the pool must point to the liana it now belongs to, whatever it was part of
    // before.
    EXPECT_EQ(Tiles(liana).back()->parenLiana, liana);
}

TEST_F(LifeBoxLianaTest, TheEraserCutsAroundTheFingerOncePerLiana) {
    struct Case {
        const char* what;
        int tiles;
        float fingerY;
        int left;  // -1: the whole liana goes
    };
    // Tiles closer than 0.2 to the finger go. With tiles 0.1 apart and the finger at 0.55, those
    // at 0.4 to 0.7 are cut and six of ten stay, on both sides of the gap; two tiles at 0.1 and
    // 0.2 are both under a finger at 0.15.
    const Case cases[] = {{"two tiles", 2, 0.15f, -1}, {"ten tiles", 10, 0.55f, 6}, {"four tiles, two under the finger", 4, 0.45f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgr->ClearAll();
        LianaElement* liana = NewLiana({0, 0});
        liana->cntLengthSpawnLeaf = 1000;
        for (int i = 1; i <= c.tiles; ++i) liana->LayTile({0, i});
        mgr->SelectEraser();
        Finger({0, c.fingerY}, true, true);
        // The release ends the stroke, so the next case starts with a fresh press.
        Finger({0, c.fingerY}, false);
        if (c.left < 0) {
            EXPECT_FALSE(liana->gameObject()->activeSelf());
            continue;
        }
        EXPECT_TRUE(liana->gameObject()->activeSelf());
        EXPECT_EQ(liana->trContainBody->childCount(), c.left);
        for (TilePlantElement* t : Tiles(liana)) EXPECT_GE(std::abs(t->transform()->position().y - c.fingerY), 0.2f - 1e-4f);
    }
}

TEST_F(LifeBoxLianaTest, ABombedRootComesBackWithoutItsOldTiles) {
    LianaElement* liana = LianaOn({{0, 1}, {1, 2}, {1, 3}});
    liana->LayTile({1, 4});
    std::vector<TilePlantElement*> tiles = Tiles(liana);
    // The bomb lies next to the root and is set off directly. Losing the root must take the whole
    // body along, including tiles further up.
    auto* bomb = PutAs<BombElement>(D::Bomb, {0.05f, 0.05f});
    bomb->Explode();
    EXPECT_FALSE(liana->gameObject()->activeSelf());
    for (TilePlantElement* t : tiles) {
        EXPECT_FALSE(t->gameObject()->activeSelf());
        EXPECT_EQ(t->transform()->parent(), nullptr);
    }
    LianaElement* again = NewLiana({1, 1});
    // The checks after this one mean something only if it is the same object, since a new liana
    // would be empty anyway.
    EXPECT_EQ(again, liana) << "the pool hands the same root out again";
    EXPECT_EQ(again->trContainBody->childCount(), 0);
    EXPECT_EQ(again->trContainLeaf->childCount(), 0);
    EXPECT_EQ(again->cntLengthBody, 0);
    EXPECT_EQ(again->transform()->childCount(), 3) << "its picture and the two containers, made once";
}

TEST_F(LifeBoxLianaTest, ClearingTheBoxTakesTilesAndLeavesAlong) {
    LianaElement* liana = NewLiana();
    liana->minLengthSpawnLeaf = -10;
    // Set after spawning, which draws its own value; 1 makes the first tile bring a leaf.
    liana->cntLengthSpawnLeaf = 1;
    liana->LayTile({0, 1});
    ASSERT_EQ(liana->trContainLeaf->childCount(), 1);
    // Both are fetched before clearing, because afterwards they are detached and can no longer be
    // reached through the containers.
    Engine::Transform* tile = liana->trContainBody->GetChild(0);
    Engine::Transform* leaf = liana->trContainLeaf->GetChild(0);
    mgr->ClearAll();
    EXPECT_FALSE(liana->gameObject()->activeSelf());
    for (Engine::Transform* part : {tile, leaf}) {
        EXPECT_FALSE(part->gameObject()->activeSelf());
        EXPECT_EQ(part->parent(), nullptr);
    }
}

} // namespace
