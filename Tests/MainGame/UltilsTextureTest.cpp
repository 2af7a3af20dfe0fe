/*
 * Checks the texture helpers on pictures of a few pixels, where each expected pixel can be worked
 * out by hand, and the height of the ad strip on two screen sizes. Pixel rows count from the
 * bottom, so the upper edge of a picture 4 high is y = 3.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/Texture2D.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

using Engine::Color32;
using Engine::Texture2D;

TEST(UltilsTexture, WaterMarkBlendsAtItsAnchor) {
    Texture2D picture(4, 4);
    picture.Fill({0, 0, 0, 255});
    Texture2D mark(2, 1);
    mark.SetPixel(0, 0, {255, 255, 255, 255});
    mark.SetPixel(1, 0, {255, 0, 0, 0});  // fully transparent: destination stays
    struct Case {
        Engine::TextAnchor anchor;
        // Where the mark's left pixel lands. For the centre, x is (4 - 2) / 2 = 1, and the 1.5
        // rows of (4 - 1) / 2 come out as row 2.
        int x, y;
    } cases[] = {{Engine::TextAnchor::UpperLeft, 0, 3},
                 {Engine::TextAnchor::MiddleCenter, 1, 2},
                 {Engine::TextAnchor::LowerRight, 2, 0},
                 {Engine::TextAnchor::LowerLeft, 0, 0}};
    for (const auto& c : cases) {
        const auto out = UltilsFuntion::AddWaterMark(picture, mark, c.anchor);
        EXPECT_EQ(out->GetPixel(c.x, c.y), (Color32{255, 255, 255, 255})) << int(c.anchor);
        // The mark's right pixel is red with zero alpha; black here shows that its colour did not
        // leak in.
        EXPECT_EQ(out->GetPixel(c.x + 1, c.y), (Color32{0, 0, 0, 255})) << int(c.anchor);
    }
    EXPECT_EQ(picture.GetPixel(0, 3), (Color32{0, 0, 0, 255})) << "the original is untouched";
}

TEST(UltilsTexture, SpriteAndTextureConversions) {
    auto tex = std::make_shared<Texture2D>(4, 2);
    tex->SetPixel(3, 1, {9, 8, 7, 255});
    const auto sprite = UltilsFuntion::CreateSpriteFromTexture(tex);
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 4, 2));
    // The part starts at x = 2, so the pixel set at (3, 1) is at (1, 1) in the cut.
    Engine::Sprite part(tex, Engine::Rect(2, 0, 2, 2));
    const auto cut = UltilsFuntion::ConvertSpriteToTexture(part);
    EXPECT_EQ(cut->width(), 2);
    EXPECT_EQ(cut->GetPixel(1, 1), (Color32{9, 8, 7, 255}));
}

TEST(UltilsTexture, AdHeightSteps) {
    // At this density one unit is two pixels, hence 2400 / 2 = 1200 units, and the results are in
    // pixels, 2 times the step's height. The screen values are global, so the Reset at the end is
    // needed to keep them from other tests.
    Engine::Screen::SetDpi(320);
    Engine::Screen::SetSize(1080, 2400);  // 1200 density-free units: the tallest step
    EXPECT_FLOAT_EQ(UltilsFuntion::AdHeight(), 2 * 92);
    Engine::Screen::SetSize(1080, 1000);  // 500
    EXPECT_FLOAT_EQ(UltilsFuntion::AdHeight(), 2 * 50);
    Engine::Screen::Reset();
}

} // namespace
