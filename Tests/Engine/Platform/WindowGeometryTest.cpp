/*
 * Checks how window and drawable sizes turn into pixel sizes and pointer positions, and who may
 * switch a window to full screen. The geometry tests are plain arithmetic on WindowGeometry
 * values. The full-screen test puts a FakeWindow in place as the current backend and watches both
 * its switch counter and the state that Screen reports. Screen is global, so it is reset around
 * each backend kind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Platform/Backend.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Platform/WindowGeometry.h"

using namespace Engine;

namespace {
// Sizes in window units and in drawable pixels, followed by the pixel size expected from them.
struct SizeCase {
    const char* what;
    int windowW, windowH, drawableW, drawableH;
    int pixelW, pixelH;
};

// A window that counts the switches asked of it.
class FakeWindow : public Backend {
public:
    explicit FakeWindow(BackendKind kind) : kind_(kind) {}
    // Shutdown is called from this class's own destructor, so the window stops being the current
    // backend before the object is gone.
    ~FakeWindow() override { Shutdown(); }
    BackendKind kind() const override { return kind_; }
    bool Init(const WindowSettings&) override {
        MakeCurrent();
        return true;
    }
    void Shutdown() override { ClearCurrent(); }
    bool hasGraphics() const override { return false; }
    bool PollEvents() override { return true; }
    void Present() override {}
    // Counts the call and reports the new state to Screen, so a test can tell a real switch of the
    // window from a mere change of Screen's state.
    void SetFullScreen(bool on) override {
        ++switches;
        Screen::ReportFullScreen(on);
    }
    int switches = 0;

private:
    BackendKind kind_;
};
} // namespace

TEST(WindowGeometry, PixelSizeIsTheDrawableOrElseTheWindow) {
    // The drawable counts only when both sides are known: 900 x 0 falls back to the window's 450 x
    // 1050 as a whole. A minimised window gives 1 x 1, so the pixel size is never zero.
    const SizeCase cases[] = {
        {"plain display", 450, 1050, 450, 1050, 450, 1050},
        {"double density", 450, 1050, 900, 2100, 900, 2100},
        {"drawable not known yet", 450, 1050, 0, 0, 450, 1050},
        {"half a drawable size", 450, 1050, 900, 0, 450, 1050},
        {"minimised", 0, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        const WindowGeometry g = WindowGeometry::From(c.windowW, c.windowH, c.drawableW, c.drawableH);
        EXPECT_EQ(g.pixelWidth, c.pixelW) << c.what;
        EXPECT_EQ(g.pixelHeight, c.pixelH) << c.what;
    }
}

TEST(WindowGeometry, PointersMapFromTheWindowTopLeftToPixelsFromTheBottomLeft) {
    const WindowGeometry plain = WindowGeometry::From(450, 1050, 450, 1050);
    EXPECT_EQ(plain.WindowToPixels(0, 0), glm::vec2(0, 1050));
    EXPECT_EQ(plain.WindowToPixels(450, 1050), glm::vec2(450, 0));
    EXPECT_EQ(plain.WindowToPixels(100, 300), glm::vec2(100, 750));

    // Mouse events come in window units; the canvases and the viewport are in drawable pixels.
    const WindowGeometry dense = WindowGeometry::From(450, 1050, 900, 2100);
    // The density is 2, so x is 100 * 2 = 200, and y is flipped after scaling: 2100 - 300 * 2 =
    // 1500.
    EXPECT_EQ(dense.WindowToPixels(100, 300), glm::vec2(200, 1500));
    EXPECT_EQ(dense.WindowToPixels(450, 0), glm::vec2(900, 2100));
    // Normalized y also runs down from the top: 2100 - 0.25 * 2100 = 1575.
    EXPECT_EQ(dense.NormalizedToPixels(0.5f, 0.25f), glm::vec2(450, 1575));
    EXPECT_EQ(dense.NormalizedToPixels(0, 1), glm::vec2(0, 0));
}

TEST(WindowGeometry, TheGamesFullScreenRequestLeavesADesktopWindowToItsPlayer) {
    Screen::Reset();
    {
        FakeWindow window(BackendKind::Windowed);
        window.Init({});
        Screen::SetFullScreen(true);
        EXPECT_EQ(window.switches, 0);
        EXPECT_FALSE(Screen::fullScreen());
        window.SetFullScreen(true);  // F11
        EXPECT_TRUE(Screen::fullScreen());
        // The request to leave is ignored just like the request to enter, so the counter stays at
        // the one switch made directly on the window.
        Screen::SetFullScreen(false);
        EXPECT_TRUE(Screen::fullScreen());
        EXPECT_EQ(window.switches, 1);
    }
    for (BackendKind kind : {BackendKind::Offscreen, BackendKind::Headless}) {
        Screen::Reset();
        FakeWindow phoneLike(kind);
        phoneLike.Init({});
        // For these kinds Screen takes on the requested state by itself, without asking the
        // backend to switch.
        Screen::SetFullScreen(true);
        EXPECT_TRUE(Screen::fullScreen()) << BackendName(kind);
        EXPECT_EQ(phoneLike.switches, 0) << BackendName(kind);
    }
    Screen::Reset();
}
