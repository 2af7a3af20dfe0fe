/*
 * Checks glyph lookup and text layout on the CPU with a real font, without a GL target. Text is
 * decoded from UTF-8 to code points first, then measured or laid out into quads, one for each
 * visible letter in these samples. Expected values come from the font's own measurements rather
 * than fixed pixel counts. The font and the atlases it has built are shared by the tests in the
 * process.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Font.h"
#include "Engine/Render/TextLayout.h"

using namespace Engine;

namespace {
// Loaded on the first call and kept until the process ends, so glyph atlases stay cached from one
// test to the next.
Font& Dejavu() {
    static std::shared_ptr<Font> f = Font::LoadFromFile(std::string(GAME_SOURCE_DIR) + "/Resources/Fonts/DejaVuSans.ttf");
    return *f;
}
} // namespace

TEST(Font, AtlasBuiltOncePerSizeAndCoversTheGameLanguages) {
    Font& f = Dejavu();
    // Other tests may already have built atlases, so the count is compared with its earlier value
    // and not with 1.
    const int before = f.atlasCount();
    Font::Atlas& a = f.AtlasFor(23);
    const Font::Atlas& b = f.AtlasFor(23);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(f.atlasCount(), before + 1);
    // Portuguese, Russian and Vietnamese letters have their own glyphs.
    for (uint32_t cp : DecodeUtf8("ãçЖяặư")) {
        const Font::Glyph& g = a.Get(cp);
        EXPECT_TRUE(g.drawable()) << cp;
        EXPECT_NE(&g, &a.Get('?')) << cp;
    }
    EXPECT_EQ(&a.Get(0x4E2D), &a.Get('?'));  // not in the font
    // The literal is split because "\xffb" would be read as one hex escape. The invalid byte
    // becomes U+FFFD and decoding goes on with the next letter.
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    Font& f = Dejavu();
    const auto text = DecodeUtf8("aaa bbb ccc");
    // A width of 0 turns wrapping off, so this is the plain width of one word.
    const float word = TextLayout::Measure(f, DecodeUtf8("aaa"), 20, 0).x;
    const float lh = f.LineHeight(20);
    // Room for one word and a bit: three lines.
    EXPECT_NEAR(TextLayout::Measure(f, text, 20, word * 1.5f).y, 3 * lh, 1e-3f);
    EXPECT_NEAR(TextLayout::Measure(f, text, 20, 0).y, lh, 1e-3f);
    // A word longer than the width is cut between letters.
    EXPECT_NEAR(TextLayout::Measure(f, DecodeUtf8("aaaaaa"), 20, word).y, 2 * lh, 1e-3f);
    // A newline starts a new line even when there is no width limit.
    EXPECT_NEAR(TextLayout::Measure(f, DecodeUtf8("a\nb"), 20, 0).y, 2 * lh, 1e-3f);
}

TEST(TextLayout, AlignmentAndTruncation) {
    Font& f = Dejavu();
    const auto text = DecodeUtf8("Hi");
    std::vector<TextQuad> quads;
    TextSettings s;
    s.fontSize = 20;
    const Rect r(0, 0, 200, 100);
    // Reads quads by reference, so it reflects the latest Layout call; with no quads it returns
    // 1e9.
    auto minX = [&] {
        float m = 1e9f;
        for (const auto& q : quads) m = std::min(m, q.min.x);
        return m;
    };
    s.alignment = TextAnchor::UpperLeft;
    TextLayout::Layout(f, text, r, s, quads);
    ASSERT_EQ(quads.size(), 2u);
    const float left = minX();
    EXPECT_LT(left, 5);
    // y grows upwards: text at the top of the 100 high rectangle has large y values.
    EXPECT_GT(quads[0].max.y, 80);
    s.alignment = TextAnchor::LowerRight;
    TextLayout::Layout(f, text, r, s, quads);
    EXPECT_GT(minX(), 150);
    EXPECT_LT(quads[0].min.y, 20);
    s.alignment = TextAnchor::MiddleCenter;
    const glm::vec2 block = TextLayout::Layout(f, text, r, s, quads);
    // Subtracting left cancels the gap between the line's start and the ink of the H, leaving half
    // of the free width.
    EXPECT_NEAR(minX() - left, (200 - block.x) / 2, 2.0f);
    // Lines that do not fit the height are dropped.
    TextLayout::Layout(f, DecodeUtf8("a\nb\nc\nd\ne\nf"), Rect(0, 0, 200, f.LineHeight(20) * 2.5f), s, quads);
    // A height of 2.5 lines has room for two whole lines of one letter each. The count also shows
    // that Layout replaces the earlier quads instead of adding to them.
    EXPECT_EQ(quads.size(), 2u);
}

TEST(TextLayout, BestFitIsTheLargestSizeThatFits) {
    Font& f = Dejavu();
    const auto text = DecodeUtf8("Sandbox mode");
    const glm::vec2 box(150, 40);
    const int size = TextLayout::BestFitSize(f, text, box, 8, 60, HorizontalWrapMode::Overflow);
    const glm::vec2 at = TextLayout::Measure(f, text, static_cast<float>(size), 0);
    const glm::vec2 above = TextLayout::Measure(f, text, static_cast<float>(size + 1), 0);
    EXPECT_LE(at.x, box.x);
    EXPECT_LE(at.y, box.y);
    // The next size up must break at least one limit, otherwise the search stopped too early.
    EXPECT_TRUE(above.x > box.x || above.y > box.y);
    // When nothing fits, the result is the minimum size, so the text may still be larger than the
    // box.
    EXPECT_EQ(TextLayout::BestFitSize(f, text, {5, 5}, 8, 60, HorizontalWrapMode::Overflow), 8);
}
