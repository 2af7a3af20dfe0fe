#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/TowerController.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

using Engine::Color32;

// The red tower the first city's object file stands just behind the middle crossing.
constexpr glm::vec3 kRedTower{0, 0, -2};
// A car of the same file, on the lane along x in front of it.
constexpr glm::vec3 kCar{-16, 0.05f, -13.5f};

class CityObjectsEndToEndTest : public CityFixture {
protected:
    std::unique_ptr<Engine::Texture2D> Frame(EngineTest::OffscreenGL& gl) {
        Engine::FrameRenderer::Render();
        auto frame = std::make_unique<Engine::Texture2D>(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(*frame));
        return frame;
    }
    static void Press(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    // The placed object of the map's root carrying T nearest to a point.
    template <class T> T* Nearest(glm::vec3 p, float within = 0.5f) {
        T* best = nullptr;
        float bestD = 1e9f;
        for (T* c : mgr->map_obj->GetComponentsInChildren<T>()) {
            const float d = glm::distance(c->transform()->position(), p);
            if (d < bestD) bestD = d, best = c;
        }
        EXPECT_LT(bestD, within);
        return best;
    }
};

// The tower's wall and window reds under the scene's light: red well above green and blue.
bool IsTowerRed(Color32 c) { return c.r > 50 && c.r > 2 * c.g && c.r > 2 * c.b && std::abs(int(c.g) - int(c.b)) < 24; }

struct Box {
    int x0, y0, x1, y1;
};

int CountRed(const Engine::Texture2D& f, Box b) {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) n += IsTowerRed(f.GetPixel(x, y));
    return n;
}

// Pixels whose colour moved by more than `by` (sum over the channels) between two frames.
int CountChanged(const Engine::Texture2D& a, const Engine::Texture2D& b, Box box, int by) {
    int n = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > by;
        }
    return n;
}

// Enter the city, see the red tower, bring it down with lightning at its foot and an
// earthquake, restart and see the first picture again; the traffic drives meanwhile.
TEST_F(CityObjectsEndToEndTest, ATowerBrokenByThunderAndAQuakeStandsAgainAfterARestart) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_NE(home, nullptr);
    TransformUltil::FindTransformRecursive(home->transform(), "bt_citydestroy")->gameObject()->GetComponent<Engine::Button>()->onClick();
    mgr = CitySmash::CitySmashMgr::instance;
    Run(2, 1.0 / 60);
    ASSERT_TRUE(mgr->map_obj);
    const int w = Engine::Screen::width(), h = Engine::Screen::height();

    // The tower's screen box (its footprint's half-diagonal around it), and the band of it
    // above the first middle storey: what of it stands upright.
    auto* tower = Nearest<CitySmash::TowerController>(kRedTower);
    ASSERT_NE(tower, nullptr);
    const float height = 4 + 3 * float(tower->storeyCount()) + 2;
    const glm::vec3 foot = mgr->maincam->WorldToScreenPoint(kRedTower);
    const glm::vec3 top = mgr->maincam->WorldToScreenPoint(kRedTower + glm::vec3(0, height, 0));
    const int half = int(std::abs(mgr->maincam->WorldToScreenPoint(kRedTower + glm::vec3(4.5f, 0, 0)).x - foot.x));
    const Box towerBox{std::max(0, int(foot.x) - half), std::max(0, int(std::min(foot.y, top.y)) - half),
                       std::min(w - 1, int(foot.x) + half), std::min(h - 1, int(std::max(foot.y, top.y)) + half)};
    const Box upper{towerBox.x0, int(mgr->maincam->WorldToScreenPoint(kRedTower + glm::vec3(0, 7, 0)).y), towerBox.x1,
                    towerBox.y1};
    ASSERT_LT(upper.y0, upper.y1);

    const auto first = Frame(gl);
    const int redFirst = CountRed(*first, towerBox), upperFirst = CountRed(*first, upper);
    EXPECT_GT(CountRed(*first, {w / 3, h / 3, 2 * w / 3, 2 * h / 3}), 5000) << "the middle of the view shows the tower";
    EXPECT_GT(upperFirst, 3000);

    // Cars drive: one on the lane in front has gone on and the picture where it was changed.
    auto* car = Nearest<CitySmash::BaseCarController>(kCar, 10);
    ASSERT_NE(car, nullptr);
    const glm::vec3 carAt = car->transform()->position();
    const glm::vec3 carScreen = mgr->maincam->WorldToScreenPoint(carAt);
    Run(0.5, 1.0 / 60);
    const auto later = Frame(gl);
    EXPECT_GT(glm::distance(car->transform()->position(), carAt), 1.0f);
    const Box carBox{int(carScreen.x) - 40, int(carScreen.y) - 40, int(carScreen.x) + 40, int(carScreen.y) + 40};
    EXPECT_GT(CountChanged(*first, *later, carBox, 60), 200);

    // Thunder at the foot of the tower's near wall, then the earthquake.
    auto* ui = GameMgr::instance->uiMgr->uiGameplayCitySmash;
    ASSERT_NE(ui, nullptr);
    ads.ready[std::string(AdsPlacement::RewardVideoAll)] = true;
    const auto use = [&](WeaponCitySmash weapon, glm::vec2 at) {
        const int index = GameMgr::instance->gameDataMgr->newIndexWeaponCityDestroy.at(weapon);
        ui->WeaponPart(index, "img_weapon")->transform()->parent()->gameObject()->GetComponent<Engine::Button>()->onClick();
        ASSERT_EQ(vars().weaponCitySmashSelected, weapon);
        Press(Engine::InputEvent::Kind::PointerDown, at);
        Step();
        Press(Engine::InputEvent::Kind::PointerUp, at);
        Step();
    };
    const glm::vec3 wallFoot = mgr->maincam->WorldToScreenPoint(kRedTower + glm::vec3(0, 0.5f, -3.2f));
    use(WeaponCitySmash::Thunder, {wallFoot.x, wallFoot.y});
    const auto pieces = tower->GetComponentsInChildren<CitySmash::GroupFractionController>();
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](auto* p) { return p->isBreaked; }));
    use(WeaponCitySmash::EarthQuake, {float(w / 2), float(h / 2)});
    int upperLeast = upperFirst;
    for (int i = 0; i < 6; ++i) {
        Run(0.5, 1.0 / 60);
        upperLeast = std::min(upperLeast, CountRed(*Frame(gl), upper));
    }
    EXPECT_LE(2 * upperLeast, upperFirst) << "standing tower pixels " << upperFirst << " -> " << upperLeast;

    // The restart: two seconds on, the picture is the first one again but for the traffic.
    ASSERT_NE(ui->bt_reset, nullptr);
    ui->bt_reset->onClick();
    Run(2, 1.0 / 60);
    const auto again = Frame(gl);
    EXPECT_NEAR(CountRed(*again, towerBox), redFirst, 0.02 * redFirst);
    EXPECT_NEAR(CountRed(*again, upper), upperFirst, 0.02 * upperFirst);
    EXPECT_LT(CountChanged(*first, *again, {0, 0, w - 1, h - 1}, 60), w * h / 50) << "under 2 % of the frame differs";
}

} // namespace
