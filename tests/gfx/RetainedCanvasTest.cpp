// The retained canvas over the software executor: a picture kept between frames and drawn again
// only where it changed must be the picture a fresh canvas draws of the same frame, byte for
// byte, whatever the frames before were; and the recording must tell every change apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RandomScenes.h"
#include "gfx/GlyphFont.h"
#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"

namespace {

constexpr int kWidth = 200, kHeight = 120;

// The canvas over the software executor, as a window of that size.
struct Window {
    explicit Window(bool keepsPicture = true) : executor(kWidth, kHeight, keepsPicture), canvas(executor) {}
    gfx::SoftwareExecutor executor;
    gfx::RetainedCanvas canvas;
};

using scenes::Difference;
using scenes::Draw;
using scenes::Item;
using scenes::Scene;

// The panel's font, smooth: text between pixels in it is sampled between texels.
const gfx::GlyphFont* SmoothFont() {
    static const std::unique_ptr<gfx::GlyphFont> font =
        gfx::GlyphFont::Load(CURVEMILL_SOURCE_DIR "/res/coders_crux.ttf", 16, gfx::FONT_SMOOTH);
    return font.get();
}

gfx::Image Fresh(const Scene& scene) {
    Window fresh;
    Draw(fresh.canvas, scene);
    return fresh.executor.Shown();
}

// Sequences of frames, each shown by one canvas that keeps (or, swapping, loses) its picture
// between frames and is now and then damaged, against a fresh drawing of each frame. Byte for
// byte, and with a kept picture but for one step of rounding: where only some tiles are drawn again, the batches that
// meet there may be grouped into layers differently than in a drawing of the whole frame, and
// partly covered pixels of one layer composite with a rounding of their own (see
// gfx/SmoothLineLayer.h). Lost ink, a stale tile or a window not drawn again differ by far more.
TEST(RetainedCanvas, EveryFrameShowsWhatAFreshCanvasDrawsOfIt) {
    ASSERT_NE(SmoothFont(), nullptr);
    for (bool keeps : {true, false}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 rng(seed);
            Window window(keeps);
            Scene scene = scenes::RandomScene(kWidth, kHeight, 12, rng, SmoothFont());
            for (int frame = 0; frame < 30; ++frame) {
                if (std::uniform_int_distribution<int>(0, 7)(rng) == 0) window.executor.Damage();
                Draw(window.canvas, scene);
                ASSERT_EQ(Difference(window.executor.Shown(), Fresh(scene), keeps ? 1 : 0), "")
                    << (keeps ? "kept" : "swapped") << " picture, seed " << seed << ", frame " << frame;
                scenes::Change(scene, rng);
            }
        }
    }
}

// A still frame is not drawn or shown again; one that changes a text of the same length is.
TEST(RetainedCanvas, OnlyAChangedFrameIsShown) {
    Window window;
    Scene scene;
    scene.items.push_back(Item{Item::Text, 10, 10, 0, 0, 255, 255, 255, 1, 1, "12.5", false});
    Draw(window.canvas, scene);
    Draw(window.canvas, scene);
    EXPECT_EQ(window.executor.Presented(), 1);
    scene.items[0].text = "13.5";
    Draw(window.canvas, scene);
    EXPECT_EQ(window.executor.Presented(), 2);
    EXPECT_EQ(Difference(window.executor.Shown(), Fresh(scene)), "");
    // Damage alone shows the same frame again, whole.
    window.executor.Damage();
    Draw(window.canvas, scene);
    EXPECT_EQ(window.executor.Presented(), 3);
    EXPECT_EQ(Difference(window.executor.Shown(), Fresh(scene)), "");
}

// A frame known to be the last one again shows the last picture, also after damage when the
// picture was kept; it is refused once something was drawn, before the first frame, and after
// damage to a swapped window, which keeps nothing to show.
TEST(RetainedCanvas, ARepeatedFrameShowsTheLastPictureAgain) {
    Scene scene;
    Item line;
    line.x1 = 10, line.y1 = 10, line.x2 = 150, line.y2 = 90;
    scene.items.push_back(line);
    EXPECT_FALSE(Window().canvas.RepeatFrame(0));
    Window window;
    Draw(window.canvas, scene);
    window.executor.Damage();
    EXPECT_TRUE(window.canvas.RepeatFrame(0));
    EXPECT_EQ(Difference(window.executor.Shown(), Fresh(scene)), "");
    window.canvas.DrawLine(0, 0, 5, 5);
    EXPECT_FALSE(window.canvas.RepeatFrame(0));
    Window swapped(false);
    Draw(swapped.canvas, scene);
    swapped.executor.Damage();
    EXPECT_FALSE(swapped.canvas.RepeatFrame(0));
}

// Batches drawn through the coverage layers join one layer only while nothing drawn between them
// lies under them: a line drawn after an opaque image it crosses stays on top.
TEST(RetainedCanvas, DrawingOrderHoldsAcrossABatchDrawnInBetween) {
    gfx::Image blue;
    blue.width = blue.height = 1;
    blue.rgba = {0, 0, 255, 255};
    blue.id = gfx::Image::NextId();
    Window window;
    gfx::Canvas& canvas = window.canvas;
    canvas.Cls();
    canvas.SetColor(255, 0, 0);
    canvas.DrawLine(10, 50, 150, 50);  // under the image
    canvas.SetColor(255, 255, 255);
    canvas.DrawImageRect(blue, gfx::Rect{0, 0, 1, 1}, 40, 40, 40, 40);
    canvas.SetColor(0, 255, 0);
    canvas.DrawLine(60, 10, 60, 100);  // over it
    canvas.Flip(0);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &window.executor.Shown().rgba[(size_t(y) * kWidth + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    EXPECT_EQ(at(20, 50), "255,0,0");
    EXPECT_EQ(at(50, 50), "0,0,255") << "the image covers the first line";
    EXPECT_EQ(at(60, 50), "0,255,0") << "the second line lies over the image";
    EXPECT_EQ(at(60, 90), "0,255,0");
}

}  // namespace
