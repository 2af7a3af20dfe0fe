#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "Tests/MainGame/CitySmash/CityFrameFixture.h"

namespace {

// A car of the first city's object file, on the lane along x in front of the red tower.
constexpr glm::vec3 kCar{-16, 0.05f, -13.5f};

using CityObjectsEndToEndTest = CityFrameFixture;

// Enter the city, see the red tower, bring it down with lightning at its foot and an
// earthquake, restart and see the first picture again; the traffic drives meanwhile.
TEST_F(CityObjectsEndToEndTest, ATowerBrokenByThunderAndAQuakeStandsAgainAfterARestart) {
    const TowerView view = RedTower();
    ASSERT_NE(view.tower, nullptr);
    CitySmash::TowerController* tower = view.tower;
    const Box towerBox = view.whole, upper = view.upper;
    ASSERT_LT(upper.y0, upper.y1);

    const auto first = Frame();
    const int redFirst = CountRed(*first, towerBox), upperFirst = CountRed(*first, upper);
    EXPECT_GT(CountRed(*first, {w / 3, h / 3, 2 * w / 3, 2 * h / 3}), 5000) << "the middle of the view shows the tower";
    EXPECT_GT(upperFirst, 3000);

    // Cars drive: one on the lane in front has gone on and the picture where it was changed.
    auto* car = Nearest<CitySmash::BaseCarController>(kCar, 10);
    ASSERT_NE(car, nullptr);
    const glm::vec3 carAt = car->transform()->position();
    const glm::vec3 carScreen = mgr->maincam->WorldToScreenPoint(carAt);
    Run(0.5, 1.0 / 60);
    const auto later = Frame();
    EXPECT_GT(glm::distance(car->transform()->position(), carAt), 1.0f);
    const Box carBox{int(carScreen.x) - 40, int(carScreen.y) - 40, int(carScreen.x) + 40, int(carScreen.y) + 40};
    EXPECT_GT(CountChanged(*first, *later, carBox, 60), 200);

    // Thunder at the foot of the tower's near wall, then the earthquake.
    const glm::vec3 wallFoot = mgr->maincam->WorldToScreenPoint(kRedTower + glm::vec3(0, 0.5f, -3.2f));
    UseWeapon(WeaponCitySmash::Thunder, {wallFoot.x, wallFoot.y});
    const auto pieces = tower->GetComponentsInChildren<CitySmash::GroupFractionController>();
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](auto* p) { return p->isBreaked; }));
    UseWeapon(WeaponCitySmash::EarthQuake, {float(w / 2), float(h / 2)});
    int upperLeast = upperFirst;
    for (int i = 0; i < 6; ++i) {
        Run(0.5, 1.0 / 60);
        upperLeast = std::min(upperLeast, CountRed(*Frame(), upper));
    }
    EXPECT_LE(2 * upperLeast, upperFirst) << "standing tower pixels " << upperFirst << " -> " << upperLeast;

    // The restart: two seconds on, the picture is the first one again but for the traffic.
    ASSERT_NE(ui->bt_reset, nullptr);
    ui->bt_reset->onClick();
    Run(2, 1.0 / 60);
    const auto again = Frame();
    EXPECT_NEAR(CountRed(*again, towerBox), redFirst, 0.02 * redFirst);
    EXPECT_NEAR(CountRed(*again, upper), upperFirst, 0.02 * upperFirst);
    EXPECT_LT(CountChanged(*first, *again, {0, 0, w - 1, h - 1}, 60), w * h / 50) << "under 2 % of the frame differs";
}

} // namespace
