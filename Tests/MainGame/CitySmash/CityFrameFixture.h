#pragma once
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <glm/geometric.hpp>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/CitySmash/TowerController.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

// The city entered from the home screen's button and drawn into an offscreen 540 x 1260
// frame; weapons are picked on the city screen and used by a finger on the frame.
class CityFrameFixture : public CityFixture {
protected:
    struct Box {
        int x0, y0, x1, y1;
    };
    // The red tower of the first city's object file, just behind the middle crossing.
    static constexpr glm::vec3 kRedTower{0, 0, -2};
    // Where the red tower shows: its screen box (its footprint's half-diagonal around it), and
    // the band of it above the first middle storey, what of it stands upright.
    struct TowerView {
        CitySmash::TowerController* tower = nullptr;
        Box whole{}, upper{};
    };

    void SetUp() override {
        CityFixture::SetUp();
        gl = std::make_unique<EngineTest::OffscreenGL>(540, 1260);
        REQUIRE_OFFSCREEN_GL(*gl);
        Engine::UISystem::InstallDrawing();
        const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
        ASSERT_NE(home, nullptr);
        TransformUltil::FindTransformRecursive(home->transform(), "bt_citydestroy")
            ->gameObject()
            ->GetComponent<Engine::Button>()
            ->onClick();
        mgr = CitySmash::CitySmashMgr::instance;
        // The map's objects are placed and settled.
        Run(2, 1.0 / 60);
        ASSERT_TRUE(mgr->map_obj);
        ui = GameMgr::instance->uiMgr->uiGameplayCitySmash;
        ASSERT_NE(ui, nullptr);
        // Locked weapons open after a rewarded video.
        ads.ready[std::string(AdsPlacement::RewardVideoAll)] = true;
        w = Engine::Screen::width();
        h = Engine::Screen::height();
    }
    void TearDown() override {
        gl.reset();
        CityFixture::TearDown();
    }

    std::unique_ptr<Engine::Texture2D> Frame() {
        Engine::FrameRenderer::Render();
        auto frame = std::make_unique<Engine::Texture2D>(1, 1);
        EXPECT_TRUE(gl->backend->ReadPixels(*frame));
        return frame;
    }
    glm::vec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 s = mgr->maincam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A box of `half` pixels around a world point's screen point, kept on the frame.
    Box Around(glm::vec3 world, int half) const {
        const glm::vec2 s = OnScreen(world);
        return Clip({int(s.x) - half, int(s.y) - half, int(s.x) + half, int(s.y) + half});
    }
    Box Clip(Box b) const { return {std::max(0, b.x0), std::max(0, b.y0), std::min(w - 1, b.x1), std::min(h - 1, b.y1)}; }
    Box Whole() const { return {0, 0, w - 1, h - 1}; }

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
    TowerView RedTower() {
        TowerView v;
        v.tower = Nearest<CitySmash::TowerController>(kRedTower);
        if (!v.tower) return v;
        const float height = 4 + 3 * float(v.tower->storeyCount()) + 2;
        const glm::vec2 foot = OnScreen(kRedTower), top = OnScreen(kRedTower + glm::vec3(0, height, 0));
        const int half = int(std::abs(OnScreen(kRedTower + glm::vec3(4.5f, 0, 0)).x - foot.x));
        v.whole = Clip({int(foot.x) - half, int(std::min(foot.y, top.y)) - half, int(foot.x) + half,
                        int(std::max(foot.y, top.y)) + half});
        v.upper = {v.whole.x0, int(OnScreen(kRedTower + glm::vec3(0, 7, 0)).y), v.whole.x1, v.whole.y1};
        return v;
    }
    // The tower's wall and window reds under the scene's light: red well above green and blue.
    static bool IsTowerRed(Engine::Color32 c) {
        return c.r > 50 && c.r > 2 * c.g && c.r > 2 * c.b && std::abs(int(c.g) - int(c.b)) < 24;
    }
    static int CountRed(const Engine::Texture2D& f, Box b) { return Count(f, b, IsTowerRed); }

    // The weapon's button on the city screen, then a finger down and up at a screen point.
    void UseWeapon(WeaponCitySmash weapon, glm::vec2 at) {
        const int index = GameMgr::instance->gameDataMgr->newIndexWeaponCityDestroy.at(weapon);
        ui->WeaponPart(index, "img_weapon")->transform()->parent()->gameObject()->GetComponent<Engine::Button>()->onClick();
        ASSERT_EQ(vars().weaponCitySmashSelected, weapon);
        Press(Engine::InputEvent::Kind::PointerDown, at);
        Step();
        Press(Engine::InputEvent::Kind::PointerUp, at);
        Step();
    }
    static void Press(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }

    template <class Pred> static int Count(const Engine::Texture2D& f, Box b, Pred pred) {
        int n = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) n += pred(f.GetPixel(x, y));
        return n;
    }
    // Pixels whose colour moved by more than `by` (sum over the channels) between two frames.
    static int CountChanged(const Engine::Texture2D& a, const Engine::Texture2D& b, Box box, int by) {
        int n = 0;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) {
                const Engine::Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > by;
            }
        return n;
    }
    // The mean colour of a box, channels 0 .. 255.
    static glm::vec3 Mean(const Engine::Texture2D& f, Box b) {
        glm::dvec3 sum(0);
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) {
                const Engine::Color32 c = f.GetPixel(x, y);
                sum += glm::dvec3(c.r, c.g, c.b);
            }
        return glm::vec3(sum / double((b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1)));
    }

    std::unique_ptr<EngineTest::OffscreenGL> gl;
    UIGameplayCitySmash* ui = nullptr;
    int w = 0, h = 0;
};
