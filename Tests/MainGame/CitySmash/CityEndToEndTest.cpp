#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Physics.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

using Engine::Color32;

class CityEndToEndTest : public CityFixture {
protected:
    std::unique_ptr<Engine::Texture2D> Frame(EngineTest::OffscreenGL& gl) {
        Engine::FrameRenderer::Render();
        auto frame = std::make_unique<Engine::Texture2D>(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(*frame));
        return frame;
    }
};

Engine::Button* FindButton(UIGameplayCitySmash* ui, const char* name) {
    Engine::Transform* t = TransformUltil::FindTransformRecursive(ui->transform(), name);
    return t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
}

// Mean colour of the 5 x 5 pixels around a point.
glm::vec3 Around(const Engine::Texture2D& f, int cx, int cy) {
    glm::vec3 sum(0);
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) {
            const Color32 c = f.GetPixel(x, y);
            sum += glm::vec3(c.r, c.g, c.b);
        }
    return sum / 25.0f;
}

// The lane paint's yellow under the scene's light, and the orange-brown of clay and soil.
bool IsPaint(glm::vec3 c) { return c.g > 0.8f * c.r && c.b < 0.5f * c.r && c.r > 60; }
bool IsEarth(glm::vec3 c) { return c.g < 0.75f * c.r && c.b < c.g && c.r > 30; }

// Enter the city from the home button, see its ground, strike the centre with lightning: the
// bolt is drawn above the point at once and, once the carve is built, the point shows earth.
TEST_F(CityEndToEndTest, LightningAtTheCentreDrawsItsBoltAndOpensTheGround) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_NE(home, nullptr);
    TransformUltil::FindTransformRecursive(home->transform(), "bt_citydestroy")->gameObject()->GetComponent<Engine::Button>()->onClick();
    mgr = CitySmash::CitySmashMgr::instance;
    Run(1, 1.0 / 60);

    const int cx = Engine::Screen::width() / 2, cy = Engine::Screen::height() / 2;
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast(mgr->maincam->ScreenPointToRay({float(cx), float(cy), 0}), hit, 300,
                                         LayermaskMgr::maskDebrisAndGround()));
    // The first city's centre line runs under the middle of the screen.
    const glm::ivec3 cell = Engine::BlockTerrain::CellAt(hit.point - 0.5f * hit.normal);
    ASSERT_EQ(ground().GetBlock(cell), 6) << cell.x << "," << cell.y << "," << cell.z;
    const auto before = Frame(gl);
    EXPECT_TRUE(IsPaint(Around(*before, cx, cy))) << "the top look";

    // Thunder from the weapon bar (it is ad-locked: a reward is ready and pays out).
    auto* ui = GameMgr::instance->uiMgr->uiGameplayCitySmash;
    ASSERT_NE(ui, nullptr);
    ads.ready[std::string(AdsPlacement::RewardVideoAll)] = true;
    const int thunder = GameMgr::instance->gameDataMgr->newIndexWeaponCityDestroy.at(WeaponCitySmash::Thunder);
    ui->WeaponPart(thunder, "img_weapon")->transform()->parent()->gameObject()->GetComponent<Engine::Button>()->onClick();
    ASSERT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::Thunder);
    Engine::InputEvent e;
    e.kind = Engine::InputEvent::Kind::PointerDown;
    e.position = {float(cx), float(cy)};
    Engine::Input::QueueEvent(e);
    Step();
    Step();
    const auto strike = Frame(gl);
    e.kind = Engine::InputEvent::Kind::PointerUp;
    Engine::Input::QueueEvent(e);
    // Bright pixels that were not bright before, on the screen column above the point.
    const glm::vec3 top = mgr->maincam->WorldToScreenPoint({hit.point.x, 60, hit.point.z});
    int bright = 0;
    for (int y = cy + 40; y < std::min(int(top.y), Engine::Screen::height() - 1); ++y)
        for (int x = cx - 60; x <= cx + 60; ++x) {
            const Color32 a = strike->GetPixel(x, y), b = before->GetPixel(x, y);
            if (a.r + a.g + a.b > 600 && b.r + b.g + b.b < 500) ++bright;
        }
    EXPECT_GT(bright, 100) << "a bolt column above the point";

    EXPECT_GT(ui->Overlay(thunder)->fillAmount(), 0.9f);
    Run(0.5, 1.0 / 60);
    const auto after = Frame(gl);
    EXPECT_TRUE(IsEarth(Around(*after, cx, cy))) << "a lower layer shows";
    Run(0.6, 1.0 / 60);
    EXPECT_EQ(ui->Overlay(thunder)->fillAmount(), 0) << "the cooldown is over in a second";

    // The farm from the picker: its bare earth where the city's paint was.
    FindButton(ui, "bt_change_city")->onClick();
    ui->CityPart(2, "txt_name")->transform()->parent()->gameObject()->GetComponent<Engine::Button>()->onClick();
    // Past the loading overlay's second.
    Run(1.2, 1.0 / 60);
    ASSERT_EQ(mgr->currentIndexMap, 2);
    EXPECT_EQ(ground().GetBlock(cell), 22);
    const auto farm = Frame(gl);
    const glm::vec3 c = Around(*farm, cx, cy);
    EXPECT_TRUE(IsEarth(c)) << "the farm's ground: " << c.r << "," << c.g << "," << c.b;
}

} // namespace
