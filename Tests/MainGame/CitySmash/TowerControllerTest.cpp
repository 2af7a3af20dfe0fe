/*
 * Builds towers from box-shaped piece templates and checks stacking heights, the random storey
 * count, the restart and the refusal of a piece without a box. Tower() fills in a TowerController
 * while its object is inactive, then activates it, and the pieces are read straight from the
 * tower's children. The layout checks compare the local y of those children in child order.
 */
#include <set>

#include "Engine/Core/Debug.h"

#include "MainGame/Scripts/CitySmash/TowerController.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

using CitySmash::TowerController;

namespace {

class TowerTest : public CityObjectsFixture {
protected:
    // A piece template: a box of height `size` with centre `centre`, scaled by `scale` in y.
    std::shared_ptr<Engine::GameObject> PieceTemplate(const char* name, float size, float centre, float scale = 1) {
        auto t = Engine::GameObject::CreateTemplate(name);
        t->transform()->SetLocalScale({1, scale, 1});
        auto* box = t->AddComponent<Engine::BoxCollider>();
        box->SetSize({2, size, 2});
        box->SetCenter({0, centre, 0});
        t->AddComponent<CitySmash::GroupFractionController>();
        templates_.push_back(t);
        return t;
    }

    TowerController* Tower(int minFloor, int maxFloor, float midScale = 1, float ground = 0) {
        Engine::GameObject* go = Engine::GameObject::Create("Tower");
        // Inactive while the fields are filled in: the tower builds on activation, so the storey
        // range and the templates must be set before SetActive(true).
        go->SetActive(false);
        go->transform()->SetPosition({next_, 0, 0});
        // Towers of one test stand 30 units apart in x; the four stacking cases land at 0, 30, 60
        // and 90.
        next_ += 30;
        auto* tower = go->AddComponent<TowerController>();
        tower->minFloor = minFloor;
        tower->maxFloor = maxFloor;
        tower->floorPrefab = PieceTemplate("Floor", 4, 2);
        tower->midPrefab = PieceTemplate("Mid", 3, 1.5f, midScale);
        tower->roofPrefab = PieceTemplate("Roof", 2, 1);
        if (ground > 0) {
            tower->isGroundFloor = true;
            tower->groundFloorPrefab = PieceTemplate("Ground", ground, ground / 2);
        }
        go->SetActive(true);
        return tower;
    }

    static std::vector<float> Heights(const TowerController* tower) {
        std::vector<float> ys;
        for (Engine::Transform* c : tower->transform()->children()) ys.push_back(c->localPosition().y);
        return ys;
    }

    std::vector<std::shared_ptr<Engine::GameObject>> templates_;
    float next_ = 0;
};

TEST_F(TowerTest, StoreysStackOnTheBoxesBelow) {
    struct Case {
        int storeys;
        float midScale;
        float ground;
        std::vector<float> heights;  // ground, floor, middle storeys, roof
    };
    // With middle scale 2 the 3-high box counts as 6: the floor reaches 4, the middle storeys
    // start at 4 and 10, the roof at 16. With no storeys the roof sits on the floor at 4.
    const Case cases[] = {
        {2, 1, 0, {0, 4, 7, 10}},
        {2, 2, 0, {0, 4, 10, 16}},
        {0, 1, 0, {0, 4}},
        {2, 1, 5, {0, 5, 9, 12, 15}},
    };
    for (const Case& c : cases) {
        TowerController* tower = Tower(c.storeys, c.storeys, c.midScale, c.ground);
        std::vector<float> got = Heights(tower);
        ASSERT_EQ(got.size(), c.heights.size()) << c.storeys << " " << c.midScale << " " << c.ground;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.heights[i], 1e-4f) << i;
    }
}

TEST_F(TowerTest, TheStoreyCountIsDrawnBelowTheMaximum) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::InitState(seed);
        TowerController* tower = Tower(3, 6);
        seen.insert(tower->storeyCount());
        Engine::Object::Destroy(tower->gameObject());
        Step();
    }
    // Equality needs both that 6 never comes up and that 3, 4 and 5 each do within the 40 seeds.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // Equal bounds leave nothing to draw below the maximum; the count is then the minimum.
    EXPECT_EQ(Tower(4, 4)->storeyCount(), 4);
}

TEST_F(TowerTest, ARestartPutsThePiecesBackInTheTowerLayout) {
    TowerController* tower = Tower(2, 2);
    const std::vector<float> built = Heights(tower);
    Seconds(1.1);
    for (Engine::Transform* c : tower->transform()->children()) {
        c->gameObject()->GetComponent<CitySmash::GroupFractionController>()->ForceBreak();
        // A y of -1 matches none of the built heights 0, 4, 7 and 10, so each piece must be moved
        // back for the comparison to pass.
        c->SetLocalPosition({3, -1, 2});
    }
    events->onRestartCityDestroy();
    EXPECT_EQ(Heights(tower), built);
    EXPECT_EQ(tower->transform()->childCount(), 4);
}

TEST_F(TowerTest, APieceTemplateWithoutABoxIsRefusedWithAMessage) {
    Engine::LogCapture log;
    Engine::GameObject* go = Engine::GameObject::Create("Tower");
    go->SetActive(false);
    auto* tower = go->AddComponent<TowerController>();
    tower->floorPrefab = Engine::GameObject::CreateTemplate("Floor");
    tower->midPrefab = PieceTemplate("Mid", 3, 1.5f);
    tower->roofPrefab = PieceTemplate("Roof", 2, 1);
    go->SetActive(true);
    // One bad template stops the whole build: the middle and roof templates are valid, yet no
    // piece is placed.
    EXPECT_EQ(go->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("has no box collider"));
}

} // namespace
