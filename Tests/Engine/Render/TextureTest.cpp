/*
 * Tests pixel storage, PNG coding and sprite sheet rectangles on the CPU, then texture uploads and
 * quad batching through an offscreen GL target. Edits to a Texture2D stay in its own memory until
 * Apply or ApplyRegion sends them to the GPU. SpriteBatch collects quads between Begin and End,
 * and the picture is read back after End. The GL tests declare the target first, so it is
 * destroyed after the textures and batches that use it.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "Engine/Render/Graphics.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Render/SpriteSheet.h"
#include "Engine/Render/Texture2D.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

TEST(Texture2D, PngRoundTripKeepsRowsBottomFirst) {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, {255, 0, 0, 255});    // bottom-left
    t.SetPixel(2, 1, {0, 0, 255, 128});    // top-right
    // PNG stores its top row first while row 0 here is the bottom one, so both directions have to
    // flip. The two marked pixels lie in opposite corners, where a missed flip would show.
    auto png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(back.GetPixel(2, 1), Color32(0, 0, 255, 128));
    // Pixels that were never set are transparent black.
    EXPECT_EQ(back.GetPixel(1, 1), Color32(0, 0, 0, 0));
    EXPECT_FALSE(back.LoadImage(std::vector<uint8_t>{1, 2, 3}));
}

TEST(Texture2D, CopyAndSetPixelsCheckSizes) {
    Texture2D a(2, 2), b(2, 2), c(3, 2);
    a.Fill({9, 8, 7, 6});
    EXPECT_TRUE(b.CopyFrom(a));
    EXPECT_EQ(b.GetPixel(1, 1), Color32(9, 8, 7, 6));
    EXPECT_FALSE(c.CopyFrom(a));
    // Four pixels do not fill a 3 by 2 texture, so they are refused.
    EXPECT_FALSE(c.SetPixels32(a.GetPixels32()));
    // The result tells whether the size changed, so false here means there was nothing to do.
    EXPECT_FALSE(a.Reinitialize(2, 2));
    EXPECT_TRUE(a.Reinitialize(4, 1));
    // The size counts pixels and not bytes: 4 * 1 = 4.
    EXPECT_EQ(a.GetRawTextureData().size(), 4u);
}

TEST(SpriteSheet, RectsAreMeasuredFromTheTop) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    SpriteSheet sheet;
    ASSERT_TRUE(sheet.Load(tex, R"({"pixelsPerUnit": 32, "sprites": [
        {"name": "a", "x": 0, "y": 0, "w": 16, "h": 8, "pivot": [0, 1]}]})"));
    auto a = sheet.Get("a");
    ASSERT_TRUE(a);
    // The sheet gives y from the top and Rect counts from the bottom: 32 - 0 - 8 = 24. The top
    // edge is then (24 + 8) / 32 = 1 in texture space, and 16 pixels at 32 per unit are 0.5 units
    // wide.
    EXPECT_EQ(a->rect(), Rect(0, 24, 16, 8));
    EXPECT_FLOAT_EQ(a->uvMax().y, 1.0f);
    EXPECT_FLOAT_EQ(a->bounds().x, 0.5f);
    EXPECT_EQ(a->pivot(), glm::vec2(0, 1));
    EXPECT_FALSE(sheet.Get("b"));
    EXPECT_FALSE(sheet.Load(tex, "{not json"));
}

TEST(Texture2DGpu, CreatedOnceAndReallocatedOnlyOnResize) {
    EngineTest::OffscreenGL gl(32, 32);
    REQUIRE_OFFSCREEN_GL(gl);
    Texture2D t(8, 8);
    t.Fill({1, 2, 3, 255});
    t.Apply();
    t.SetPixel(1, 1, {200, 0, 0, 255});
    t.ApplyRegion(1, 1, 1, 1);
    t.Apply();
    EXPECT_EQ(t.gpuAllocations(), 1);
    // Two full uploads and one partial upload, all into the storage allocated by the first.
    EXPECT_EQ(t.gpuUploads(), 3);
    // Reinitialize with the same size keeps the GPU storage; 16 by 8 below needs a new one.
    t.Reinitialize(8, 8);
    t.Apply();
    EXPECT_EQ(t.gpuAllocations(), 1);
    t.Reinitialize(16, 8);
    t.Apply();
    EXPECT_EQ(t.gpuAllocations(), 2);
}

TEST(SpriteBatchGpu, TenThousandQuadsOfOneTextureInOneCall) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SpriteBatch batch;
    Texture2D tex(2, 2);
    tex.Fill({255, 255, 255, 255});
    // Pixel space: x and y in 0..64.
    glm::mat4 proj(1.0f);
    // Maps 0..64 to -1..1: x = 0 gives -1 and x = 64 gives 64 * 2 / 64 - 1 = 1. In glm the first
    // index is the column, so proj[3] holds the translation.
    proj[0][0] = 2.0f / 64;
    proj[1][1] = 2.0f / 64;
    proj[3][0] = -1;
    proj[3][1] = -1;
    ASSERT_TRUE(batch.Begin(proj));
    for (int i = 0; i < 10000; ++i) {
        // The quads pile up on 32 cells of the bottom row, because the test is about how many fit
        // in one call and not where they land.
        const float x = static_cast<float>(i % 32);
        glm::vec3 c[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
        batch.DrawQuad(&tex, c, {0, 0}, {1, 1}, {0, 255, 0, 255});
    }
    glm::vec3 red[4] = {{40, 40, 0}, {50, 40, 0}, {50, 50, 0}, {40, 50, 0}};
    // A null texture draws the plain colour. The change of texture ends the running batch, which
    // gives the second draw call.
    batch.DrawQuad(nullptr, red, {0, 0}, {1, 1}, {255, 0, 0, 255});
    batch.End();
    EXPECT_EQ(batch.drawCallsThisBatch(), 2);
    Texture2D frame(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(frame));
    EXPECT_EQ(frame.GetPixel(5, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(frame.GetPixel(45, 45), Color32(255, 0, 0, 255));
    EXPECT_EQ(frame.GetPixel(5, 10), Color32(0, 0, 0, 255));
}

TEST(Texture2DGpu, PartialUploadReachesTheScreen) {
    EngineTest::OffscreenGL gl(4, 4);
    REQUIRE_OFFSCREEN_GL(gl);
    glViewport(0, 0, 4, 4);
    Texture2D tex(4, 4, FilterMode::Point);
    tex.Fill({0, 0, 0, 255});
    tex.Apply();
    tex.SetPixel(2, 1, {255, 0, 0, 255});
    tex.SetPixel(3, 3, {0, 255, 0, 255});  // changed but not in the uploaded part
    // Only texel (2, 1) is sent, so the GPU copy of (3, 3) stays black although the CPU copy is
    // green.
    tex.ApplyRegion(2, 1, 1, 1);
    glm::mat4 proj(1.0f);
    proj[0][0] = 0.5f;
    proj[1][1] = 0.5f;
    proj[3][0] = -1;
    proj[3][1] = -1;
    SpriteBatch batch;
    ASSERT_TRUE(batch.Begin(proj));
    // The quad covers the whole 4 by 4 target, so each texel lands on one pixel and no clear is
    // needed.
    glm::vec3 c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    batch.DrawQuad(&tex, c, {0, 0}, {1, 1}, {255, 255, 255, 255});
    batch.End();
    Texture2D frame(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(frame));
    EXPECT_EQ(frame.GetPixel(2, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(frame.GetPixel(1, 1), Color32(0, 0, 0, 255));
    EXPECT_EQ(frame.GetPixel(3, 3), Color32(0, 0, 0, 255));
}
