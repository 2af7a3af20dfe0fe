/*
 * Renders small scenes into an offscreen GL target and checks single pixels, so the whole way from
 * scene objects through FrameRenderer to the framebuffer is tested at once. Each test opens the
 * target, resets the Runtime, installs the UI drawing, builds its objects, renders one frame and
 * reads it back into a Texture2D. Pixel rows count from the bottom, as canvas positions do here.
 * The Runtime is shared by the whole process, so the tests reset it before building objects and
 * again at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>

#include <filesystem>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RawImage.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

namespace {
// The pixels go in row by row and must number w * h. Point filtering keeps neighbouring colours
// from blending, which the exact colour comparisons rely on. The sprite is w / ppu units wide and
// centred on its object.
std::shared_ptr<Sprite> SolidSprite(std::vector<Color32> pixels, int w, int h, float ppu) {
    auto tex = std::make_shared<Texture2D>(w, h, FilterMode::Point);
    tex->SetPixels32(pixels);
    return std::make_shared<Sprite>(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), glm::vec2(0.5f),
                                    ppu);
}
// Both anchors sit on the parent's lower left corner, so the size delta is the full size and the
// position is a pixel offset from that corner. A center of {100, 365} with size {120, 40} covers x
// 40 to 160 and y 345 to 385.
RectTransform* UIRect(Transform* parent, glm::vec2 center, glm::vec2 size) {
    auto* go = GameObject::Create("ui", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return rt;
}
} // namespace

TEST(RenderedFrame, SpriteTextAndButtonLandWhereExpected) {
    EngineTest::OffscreenGL gl(200, 400);
    REQUIRE_OFFSCREEN_GL(gl);
    Runtime::Get().Reset();
    ASSERT_EQ(Screen::width(), 200);
    UISystem::InstallDrawing();

    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // The view is 4 units high on 400 rows and centred on x = y = 0, so the world origin lands on
    // pixel (100, 200).
    cam->orthographicSize = 2;  // 100 pixels per unit
    cam->backgroundColor = Color::black();

    // Four pixels at 4 per unit make 1 unit, or 100 screen pixels. At y = 0.75 the centre lands on
    // row 200 + 75 = 275.
    auto* red = GameObject::Create("red")->AddComponent<SpriteRenderer>();
    red->sprite = SolidSprite(std::vector<Color32>(16, Color32(255, 0, 0)), 4, 4, 4);
    red->transform()->SetPosition({0, 0.75f, 0});
    auto* flipped = GameObject::Create("flipped")->AddComponent<SpriteRenderer>();
    flipped->sprite = SolidSprite({Color32(0, 255, 0), Color32(255, 255, 0)}, 2, 1, 2);
    flipped->transform()->SetPosition({0, -0.5f, 0});
    // A negative scale mirrors the quad and reverses its winding, so the sprite would vanish if
    // back faces were culled. It covers x 50 to 150 and y 125 to 175, with the colour change at x
    // = 100.
    flipped->transform()->SetLocalScale({-1, 1, 1});
    flipped->sortingOrder = 1;

    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* buttonImage = UIRect(canvas->transform(), {100, 365}, {120, 40})->gameObject()->AddComponent<Image>();
    buttonImage->SetColor(Color::blue());
    buttonImage->gameObject()->AddComponent<Button>();
    auto* label = UIRect(canvas->transform(), {100, 50}, {200, 80})->gameObject()->AddComponent<Text>();
    label->SetText("HELLO");
    label->fontSize = 40;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor(Color::white());

    FrameRenderer::Render();
    Texture2D frame(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(frame));
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const auto path = (std::filesystem::temp_directory_path() / ("rendered_frame_test-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(frame.WritePNG(path));
    auto png = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(png);
    std::filesystem::remove(path);

    struct Probe {
        int x, y;
        Color32 expected;
        const char* what;
    };
    const Probe probes[] = {
        {100, 275, {255, 0, 0, 255}, "red sprite"},
        {75, 150, {255, 255, 0, 255}, "flipped sprite: its right pixel shows on the left"},
        {125, 150, {0, 255, 0, 255}, "flipped sprite: its left pixel on the right"},
        {100, 365, {0, 0, 255, 255}, "button"},
        {5, 5, {0, 0, 0, 255}, "background"},
        {5, 395, {0, 0, 0, 255}, "background"},
    };
    for (const auto& p : probes) EXPECT_EQ(png->GetPixel(p.x, p.y), p.expected) << p.what;
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Only the white label passes both limits: red and yellow have no blue, the button has
            // no red, and green has neither. The label's rectangle spans rows 10 to 89, so a
            // bright pixel elsewhere means misplaced text.
            const bool bright = png->GetPixel(x, y).r > 200 && png->GetPixel(x, y).b > 200;
            if (!bright) continue;
            if (y >= 10 && y < 90) ++lit;
            else ++litOutside;
        }
    }
    EXPECT_GT(lit, 300) << "the label's glyphs";
    EXPECT_EQ(litOutside, 0);
    // Two sprites, the button and the label are drawn, so the bound leaves room for one extra
    // call. A separate call for each letter of the label would exceed it.
    EXPECT_LE(FrameRenderer::lastDrawCalls(), 5);
    Runtime::Get().Reset();
}

TEST(RenderedFrame, FilledImagesShowTheirPart) {
    EngineTest::OffscreenGL gl(100, 100);
    REQUIRE_OFFSCREEN_GL(gl);
    Runtime::Get().Reset();
    UISystem::InstallDrawing();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    // The bar covers x 0 to 100, so a fill of 0.3 ends at x = 30, between the probes at 20 and 40.
    auto* bar = UIRect(canvas->transform(), {50, 75}, {100, 20})->gameObject()->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.3f);
    // The dial covers x 30 to 70 and y 10 to 50 around (50, 30). A quarter turn clockwise from the
    // top fills only the upper right part.
    auto* dial = UIRect(canvas->transform(), {50, 30}, {40, 40})->gameObject()->AddComponent<Image>();
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 2;  // from the top, clockwise
    dial->SetFillAmount(0.25f);
    auto* raw = UIRect(canvas->transform(), {90, 10}, {20, 20})->gameObject()->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture2D>(2, 1, FilterMode::Point);
    raw->texture->SetPixels32(std::vector<Color32>{{0, 0, 255, 255}, {0, 255, 0, 255}});
    raw->uvRect = Rect(0.5f, 0, 0.5f, 1);  // only the right half: green
    FrameRenderer::Render();
    Texture2D frame(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(frame));
    EXPECT_EQ(frame.GetPixel(20, 75).r, 255);
    EXPECT_EQ(frame.GetPixel(40, 75).r, 0);
    EXPECT_EQ(frame.GetPixel(60, 40).r, 255) << "upper right quarter";
    EXPECT_EQ(frame.GetPixel(40, 40).r, 0) << "upper left quarter";
    EXPECT_EQ(frame.GetPixel(60, 20).r, 0) << "lower right quarter";
    // This probe is in the left half of the rectangle, which spans x 80 to 100. With the full
    // texture it would be blue, so green proves that uvRect was applied.
    EXPECT_EQ(frame.GetPixel(85, 10), Color32(0, 255, 0, 255)) << "raw image's right half";
    Runtime::Get().Reset();
}
