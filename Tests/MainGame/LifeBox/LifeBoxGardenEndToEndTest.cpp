/*
 * Plays the life box as a player would, from the home screen to a burnt tree and a climbing liana,
 * with scripted touches and drawn frames. Click calls a button's handler on an open screen, and
 * Stroke turns world points into pointer events that Step then plays. The stages build on each
 * other: the stone shelf has to exist before the seed lands, the seed before the water, and the
 * tree before the fire. Pixels renders the state left by the last step and counts colours, so the
 * picture is checked as well as the objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/DotElement/TilePlantElement.h"
#include "MainGame/Scripts/DotElement/TreeElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using D = DotElementType;

class LifeBoxGardenEndToEndTest : public ShellFixture {
protected:
    // A source still set here would outlive the script it points to, so it is detached before the
    // shell goes down.
    void TearDown() override {
        Engine::Input::SetSource(nullptr);
        ShellFixture::TearDown();
    }
    // Finds the last active instance of the screen's prefab in the pool, so the screen must
    // already be open. The handler is called directly, without a pointer event or a hit test. The
    // assertions only leave this method; the test body carries on after a failed click.
    void Click(PopupName screen, const char* name) {
        const auto* row = popups().uiPrefabs.Find(screen);
        Engine::GameObject* go = row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
        ASSERT_NE(go, nullptr);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(go->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    // The finger down at `from`, moved evenly to `to` over `frames` frames, lifted, and the frames
    // run until the script has ended.
    void Stroke(glm::vec2 from, glm::vec2 to, int frames) {
        // The script lives on this stack frame, so the source has to be set back to null before
        // the method returns.
        Engine::ScriptedInputSource script;
        auto add = [&](long long frame, Engine::InputEvent::Kind kind, glm::vec2 w) {
            // Events carry screen positions, so the world point is projected with the camera,
            // which must be set before the first stroke.
            const glm::vec3 p = camera->WorldToScreenPoint({w.x, w.y, 0});
            Engine::ScriptedInputSource::Step s;
            s.frame = frame;
            s.event.kind = kind;
            s.event.pointerId = 0;
            s.event.position = {p.x, p.y};
            script.Add(s);
        };
        add(0, Engine::InputEvent::Kind::PointerDown, from);
        // The last move lands exactly on `to`: with 30 frames, move 15 is halfway and move 30 has
        // the fraction 1. Equal end points make the finger hold still for that many frames.
        for (int i = 1; i <= frames; ++i) add(i, Engine::InputEvent::Kind::PointerMove, from + (to - from) * (float(i) / float(frames)));
        add(frames + 1, Engine::InputEvent::Kind::PointerUp, to);
        Engine::Input::SetSource(&script);
        // Events occupy frames 0 to frames + 1, which takes frames + 2 steps; one more step lets
        // the script run out before finished() is checked.
        for (int i = 0; i < frames + 3; ++i) Step();
        EXPECT_TRUE(script.finished());
        Engine::Input::SetSource(nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    Engine::GameObject* Last(D kind) {
        return SimplePool::GetLastActiveobj(GameMgr::instance->prefabMgr->GetDotElementPrefab(kind));
    }
    // Pixels near a colour inside a world rectangle of the frame just drawn.
    int Pixels(EngineTest::OffscreenGL& gl, glm::vec2 lo, glm::vec2 hi, Engine::Color32 want, const char* shotName) {
        // Rendering comes first because the steps alone are not relied on to leave a current
        // picture in the backend.
        Engine::FrameRenderer::Render();
        Engine::Texture2D shot(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(shot));
        if (const char* dir = std::getenv("LIFEBOX_SCREENSHOT_DIR")) shot.WritePNG(std::string(dir) + "/" + shotName + ".png");
        // `lo` must be the lower left corner: the loops run upward from it and leave out the far
        // edge, so swapped corners would count nothing.
        const glm::vec3 a = camera->WorldToScreenPoint({lo.x, lo.y, 0}), b = camera->WorldToScreenPoint({hi.x, hi.y, 0});
        int n = 0;
        for (int x = int(a.x); x < int(b.x); ++x) {
            for (int y = int(a.y); y < int(b.y); ++y) {
                const Engine::Color32 c = shot.GetPixel(x, y);
                // Each channel may differ by up to 13, so a wanted red of 46 accepts 33 to 59.
                n += std::abs(c.r - want.r) < 14 && std::abs(c.g - want.g) < 14 && std::abs(c.b - want.b) < 14 ? 1 : 0;
            }
        }
        return n;
    }
    Engine::Camera* camera = nullptr;
};

// From the home screen: a stone shelf, a tree seed on it and water poured over it grow a tree,
// which fire then burns away; a liana seed given water climbs upward from where it lies.
TEST_F(LifeBoxGardenEndToEndTest, ATreeGrowsOnAShelfAndBurnsAndALianaClimbs) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    GameMgr* game = StartShell();
    ASSERT_NE(game, nullptr);
    Click(PopupName::UIHome, "bt_psychicdust");
    Frames(20);
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    ASSERT_NE(mgr, nullptr);
    camera = game->mainCamera;
    // The sides follow the play area's rectangle of the user interface, which this test is not
    // about (its width varies from run to run here): they go to the view's sides instead.
    for (auto [side, viewportX] : {std::pair{"left", 0.1f}, std::pair{"right", 0.9f}}) {
        Engine::Transform* marker = mgr->trContainBound->Find(side);
        ASSERT_NE(marker, nullptr);
        const glm::vec3 p = marker->position();
        marker->SetPosition({camera->ViewportToWorldPoint({viewportX, 0.5f, 10}).x, p.y, p.z});
    }
    // The bounds are read again only after both markers have moved; the strokes below are laid out
    // from them.
    mgr->ReadBounds();
    const glm::vec2 lo = mgr->minBoundGrid, hi = mgr->maxBoundGrid;
    ASSERT_GT(hi.x - lo.x, 2.0f);
    const float shelf = lo.y + 1.5f, cx = 0.5f * (lo.x + hi.x);

    Click(PopupName::UIGameplayPsychic, "bt_stone");
    // The shelf spans nearly the whole box, so seeds and water dropped at its middle have ground
    // under them.
    Stroke({lo.x + 0.05f, shelf}, {hi.x - 0.05f, shelf}, 30);
    ASSERT_GT(mgr->cnt_dot_element, 10);

    Click(PopupName::UIGameplayPsychic, "bt_seed");
    Stroke({cx, shelf + 0.4f}, {cx, shelf + 0.4f}, 1);
    Frames(60);
    Engine::GameObject* seed = Last(D::SeedTree);
    ASSERT_NE(seed, nullptr);
    // The seed is already counted under the tree's key, which is why the count is still 1 once the
    // tree has replaced it.
    EXPECT_EQ(mgr->dictCountElement.at(D::Tree), 1);

    Click(PopupName::UIGameplayPsychic, "bt_water");
    // Holding still for 40 frames pours a stream of water from above the seed, and the 120 frames
    // after it leave time for falling and growing.
    Stroke({cx, shelf + 0.9f}, {cx, shelf + 0.9f}, 40);
    Frames(120);
    Engine::GameObject* treeObject = Last(D::Tree);
    ASSERT_NE(treeObject, nullptr) << "the seed grew";
    auto* tree = treeObject->GetComponent<TreeElement>();
    EXPECT_GE(tree->currentState, 1);
    EXPECT_EQ(mgr->dictCountElement.at(D::Tree), 1);
    const glm::vec3 at = treeObject->transform()->position();
    const Engine::Color32 crown{0x2E, 0x7D, 0x32, 255};
    const glm::vec2 around0{lo.x, shelf}, around1{hi.x, shelf + 0.9f};
    EXPECT_GT(Pixels(gl, around0, around1, crown, "tree_grown"), 100) << "the stage's crown is drawn";

    Click(PopupName::UIGameplayPsychic, "bt_fire");
    // The stroke is centred on where the tree really stands, since the seed may have moved from
    // its drop point.
    Stroke({at.x - 0.1f, at.y}, {at.x + 0.1f, at.y}, 10);
    EXPECT_TRUE(tree->isFiring);
    Frames(60 * 6);
    EXPECT_FALSE(treeObject->activeSelf());
    EXPECT_EQ(mgr->dictCountElement.at(D::Tree), 0);
    // The same rectangle and colour as before the fire, so a zero here means that the crown found
    // earlier belonged to the tree.
    EXPECT_EQ(Pixels(gl, around0, around1, crown, "tree_burnt"), 0);

    Click(PopupName::UIGameplayPsychic, "bt_lianaSeed");
    Stroke({cx, shelf + 0.3f}, {cx, shelf + 0.3f}, 1);
    Frames(60);
    Click(PopupName::UIGameplayPsychic, "bt_water");
    Stroke({cx, shelf + 1.2f}, {cx, shelf + 1.2f}, 60 * 4);
    Frames(60);
    Engine::GameObject* lianaObject = Last(D::Liana);
    ASSERT_NE(lianaObject, nullptr) << "the liana seed grew";
    auto* liana = lianaObject->GetComponent<LianaElement>();
    ASSERT_GE(liana->trContainBody->childCount(), 3);
    const float rootY = lianaObject->transform()->position().y;
    // Starting from the root's height keeps `top` valid whichever way the tiles went; the highest
    // tile need not be the last one.
    float top = rootY;
    for (Engine::Transform* t : liana->trContainBody->children()) top = std::max(top, t->position().y);
    EXPECT_GT(top, rootY + 0.15f) << "it climbs";
    const Engine::Color32 tile{0x3E, 0x8E, 0x41, 255};
    const glm::vec3 r = lianaObject->transform()->position();
    // The rectangle takes the full width because the liana may lean to either side, and starts
    // just above the root to look at the body's tiles.
    EXPECT_GT(Pixels(gl, {lo.x, rootY + 0.05f}, {hi.x, top + 0.06f}, tile, "liana"), 50);
    (void)r;
    // Done here while `gl` is still in scope; by the time TearDown runs, it has been destroyed.
    Engine::Runtime::Get().Reset();
}

} // namespace
