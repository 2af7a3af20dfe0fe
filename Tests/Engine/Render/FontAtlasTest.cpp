/*
 * Checks that a font's glyph textures hold only what is used, grow without damaging earlier
 * glyphs, and cope with missing or oversized ones. Laying out text or calling Get adds glyphs to
 * the atlas for that pixel size, while Find only looks up what is there. The tests then read the
 * texture's alpha through each glyph's uvs, since uvs and pixels must stay in step when the
 * texture grows. The last test draws a real frame offscreen in which the growth happens midway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/TextLayout.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

namespace {
// A font of its own per test, so that no atlas is shared with other tests.
std::shared_ptr<Font> FreshFont() {
    auto f = Font::LoadFromFile(std::string(GAME_SOURCE_DIR) + "/Resources/Fonts/DejaVuSans.ttf");
    // The out-of-room test looks for this name in the logged message.
    f->name = "TestSans";
    return f;
}

std::vector<TextQuad> LayOut(Font& f, std::string_view text, float size) {
    std::vector<TextQuad> quads;
    TextSettings s;
    s.fontSize = size;
    // Overflow both ways lets large text leave the 100 x 100 rectangle, so no quad is lost to
    // wrapping or cutting off.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout::Layout(f, DecodeUtf8(text), Rect(0, 0, 100, 100), s, quads);
    return quads;
}

// The alpha values of a glyph's rectangle, found through its uvs in the current texture.
std::vector<uint8_t> InkAt(const Font::Atlas& atlas, const Font::Glyph& g) {
    float u0, v0, u1, v1;
    atlas.Uvs(g, u0, v0, u1, v1);
    const Texture2D& t = *atlas.texture();
    // The product of a uv and the side may land just under a whole number, and a plain cast would
    // then lose a pixel; rounding gives the exact edge. The right and top edges are exclusive.
    const int x0 = static_cast<int>(std::lround(u0 * t.width())), x1 = static_cast<int>(std::lround(u1 * t.width()));
    const int y0 = static_cast<int>(std::lround(v0 * t.height())), y1 = static_cast<int>(std::lround(v1 * t.height()));
    std::vector<uint8_t> ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ink.push_back(t.GetPixel(x, y).a);
    }
    return ink;
}
} // namespace

TEST(FontAtlas, LargeSizesHoldJustTheGlyphsUsed) {
    // A full atlas of the game's languages took 8192 x 4096 pixels at 150 px.
    struct Case {
        int size;
        long long maxPixels;
    };
    for (const Case c : {Case{150, 512LL * 512}, Case{300, 1024LL * 1024}}) {
        auto f = FreshFont();
        const auto quads = LayOut(*f, "Sandbox", static_cast<float>(c.size));
        // The seven letters of "Sandbox" are all different, so quads and glyphs both number 7.
        EXPECT_EQ(quads.size(), 7u) << c.size;
        Font::Atlas& atlas = f->AtlasFor(c.size);
        EXPECT_EQ(atlas.glyphCount(), 7) << c.size;
        EXPECT_LE(static_cast<long long>(atlas.texture()->width()) * atlas.texture()->height(), c.maxPixels) << c.size;
        for (uint32_t cp : DecodeUtf8("Sandbox")) {
            const Font::Glyph* g = atlas.Find(cp);
            ASSERT_TRUE(g && g->drawable()) << c.size << " " << cp;
            float u0, v0, u1, v1;
            atlas.Uvs(*g, u0, v0, u1, v1);
            EXPECT_TRUE(0 <= u0 && u0 < u1 && u1 <= 1 && 0 <= v0 && v0 < v1 && v1 <= 1) << c.size << " " << cp;
            const auto ink = InkAt(atlas, *g);
            // Some pixel must be fully opaque; a uv rectangle that missed the glyph would find
            // blank texture.
            EXPECT_EQ(*std::max_element(ink.begin(), ink.end()), 255) << c.size << " " << cp;
        }
    }
}

TEST(FontAtlas, GrowingKeepsEarlierGlyphsWhereTheirUvsSay) {
    auto f = FreshFont();
    Font::Atlas& atlas = f->AtlasFor(40);
    const int width = atlas.texture()->width(), height = atlas.texture()->height();
    const std::vector<uint32_t> early = DecodeUtf8("Ag?Ж");
    std::vector<std::vector<uint8_t>> before;
    // Each glyph's pixels are copied straight after Get, before the next Get can make the texture
    // grow.
    for (uint32_t cp : early) before.push_back(InkAt(atlas, atlas.Get(cp)));
    // Enough glyphs to double both sides at least once.
    for (uint32_t cp = 0x21; cp < 0x7F; ++cp) atlas.Get(cp);
    for (uint32_t cp = 0x410; cp < 0x450; ++cp) atlas.Get(cp);
    // Without growth on both sides the comparison below would prove nothing, so the test stops
    // here.
    ASSERT_GT(atlas.texture()->width(), width);
    ASSERT_GT(atlas.texture()->height(), height);
    for (size_t i = 0; i < early.size(); ++i) {
        const Font::Glyph* g = atlas.Find(early[i]);
        ASSERT_TRUE(g);
        // Pixels are compared, not uvs: when a side doubles, the same place in the texture has
        // half the uv.
        EXPECT_EQ(InkAt(atlas, *g), before[i]) << early[i];
    }
    // Each glyph has its own pixels: no two rectangles overlap.
    std::vector<const Font::Glyph*> all;
    for (uint32_t cp = 0x21; cp < 0x7F; ++cp) all.push_back(atlas.Find(cp));
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            const auto& a = *all[i];
            const auto& b = *all[j];
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Touching is allowed: x 0 with width 10 and x 10 share no pixel.
            const bool apart = a.atlasX + a.atlasWidth <= b.atlasX || b.atlasX + b.atlasWidth <= a.atlasX ||
                               a.atlasY + a.atlasHeight <= b.atlasY || b.atlasY + b.atlasHeight <= a.atlasY;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
}

TEST(FontAtlas, MissingCodePointsDrawAsQuestionMarkAndBlanksAdvance) {
    auto f = FreshFont();
    Font::Atlas& atlas = f->AtlasFor(20);
    // The same address, so the missing character shares the glyph of '?' and takes no room of its
    // own.
    EXPECT_EQ(&atlas.Get(0x4E2D), &atlas.Get('?'));
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the \xAD escape.
    const auto quads = LayOut(*f, "a\xE4\xB8\xAD" "b", 20);  // U+4E2D between two letters
    ASSERT_EQ(quads.size(), 3u);
    const Font::Glyph& q = atlas.Get('?');
    EXPECT_EQ(quads[1].atlasMin, glm::vec2(static_cast<float>(q.atlasX), static_cast<float>(q.atlasY)));
    EXPECT_EQ(quads[1].atlasMax - quads[1].atlasMin,
              glm::vec2(static_cast<float>(q.atlasWidth), static_cast<float>(q.atlasHeight)));

    const auto tight = LayOut(*f, "ab", 20);
    const auto spaced = LayOut(*f, "a \t b", 20);
    ASSERT_EQ(tight.size(), 2u);
    ASSERT_EQ(spaced.size(), 3u) << "a tab the font lacks draws as '?'";
    // The b moves right by the two spaces and the tab between the letters. The spaces add width
    // but no quad, so b is the third quad, after a and the '?'.
    EXPECT_NEAR(spaced[2].min.x - tight[1].min.x, 2 * f->Advance(' ', 20) + f->Advance('\t', 20), 1e-3f);
    ASSERT_TRUE(atlas.Find(' '));
    EXPECT_FALSE(atlas.Find(' ')->drawable());
    EXPECT_GT(atlas.Find(' ')->advance, 0);
}

TEST(FontAtlas, GlyphWithNoRoomIsReportedOnceAndDrawsNothing) {
    auto f = FreshFont();
    // Set before the first layout, so the atlas is created under this limit.
    f->atlasMaxSide = 64;  // a 150 px 'W' cannot fit; a '.' can
    LogCapture log;
    const auto first = LayOut(*f, "W.W", 150);
    const auto second = LayOut(*f, "WW.", 150);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    // U+0057 is W. It occurs four times over the two layouts, yet one message is logged, and the
    // full stop adds none.
    EXPECT_EQ(log.Count("U+0057"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("TestSans") && log.Contains("150")) << testing::PrintToString(log.Texts());
    const Font::Atlas& atlas = f->AtlasFor(150);
    EXPECT_LE(atlas.texture()->width(), 64);
    EXPECT_LE(atlas.texture()->height(), 64);
    EXPECT_FALSE(atlas.Find('W')->drawable());
    // The glyph that found no room keeps its advance, so the text around it stays in place.
    EXPECT_GT(atlas.Find('W')->advance, 0);
}

TEST(FontAtlas, TextDrawnBeforeAGrowthInTheSameFrameStaysRight) {
    EngineTest::OffscreenGL gl(200, 100);
    REQUIRE_OFFSCREEN_GL(gl);
    Runtime::Get().Reset();
    UISystem::InstallDrawing();
    auto font = FreshFont();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    // Each label is 200 x 50 around its centre, anchored to the bottom-left corner: the first
    // fills y 50 to 100 and the second y 0 to 50, so their pixels can be counted apart.
    auto label = [&](glm::vec2 center, const char* text) {
        auto* go = GameObject::Create("label", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({200, 50});
        rt->SetAnchoredPosition(center);
        auto* t = go->AddComponent<Text>();
        t->font = font;
        t->fontSize = 40;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->SetText(text);
        t->SetColor(Color::white());
        return t;
    };
    label({100, 75}, "HELLO");
    // Drawn second, in the same batch: its glyphs overflow the first texture.
    label({100, 25}, "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGIJKMNPQRSTUVWXYZ"
                     "БГДЖЗИЙЛПФЦЧШЩЪЫЬЭЮЯбвгджзийклмнптфцчшщъыьэюя");
    // Counts bright pixels in the upper half only, where "HELLO" is; the second label does not
    // enter the count.
    auto litAbove = [&] {
        Texture2D frame(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(frame));
        int lit = 0;
        for (int y = 50; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) lit += frame.GetPixel(x, y).r > 200 ? 1 : 0;
        }
        return lit;
    };
    // In this frame "HELLO" is laid out while the atlas is still small, and the second label then
    // makes it grow. Uvs fixed too early would sample the wrong place in the new texture.
    FrameRenderer::Render();
    const int first = litAbove();
    const Texture2D* tex = font->AtlasFor(40).texture();
    ASSERT_GT(tex->width() * tex->height(), 256 * 256) << "the atlas grew during the frame";
    // By now the atlas holds all the glyphs, so this frame serves as the reference for the first
    // one.
    FrameRenderer::Render();
    // Rules out that the two counts agree merely because both frames are blank.
    EXPECT_GT(first, 300);
    EXPECT_EQ(first, litAbove());
    Runtime::Get().Reset();
}
