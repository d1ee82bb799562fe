// The retained canvas over the software executor: a picture kept between frames and drawn again
// only where it changed must be the picture a fresh canvas draws of the same frame, byte for
// byte, whatever the frames before were; and the recording must tell every change apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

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

// A small image with colours of its own and some see-through texels.
const gfx::Image& Sticker() {
    static const gfx::Image image = [] {
        gfx::Image i;
        i.width = 4, i.height = 3;
        for (int k = 0; k < i.width * i.height; ++k)
            i.rgba.insert(i.rgba.end(), {std::uint8_t(60 * k % 256), std::uint8_t(200 - 15 * k), std::uint8_t(90 + 11 * k),
                                         std::uint8_t(k % 5 == 0 ? 128 : 255)});
        i.id = gfx::Image::NextId();
        return i;
    }();
    return image;
}

// One thing a frame draws.
struct Item {
    enum Kind { Line, Rect, Picture, Text, Clip, TextBetweenPixels } kind = Line;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int r = 255, g = 255, b = 255;
    float alpha = 1, width = 1;
    std::string text;
};

struct Scene {
    int background[3] = {0, 0, 0};
    std::vector<Item> items;
};

void Draw(gfx::Canvas& canvas, const Scene& scene) {
    canvas.ClearClip();
    canvas.SetClsColor(scene.background[0], scene.background[1], scene.background[2]);
    canvas.Cls();
    for (const Item& item : scene.items) {
        canvas.SetColor(item.r, item.g, item.b);
        canvas.SetAlpha(item.alpha);
        canvas.SetLineWidth(item.width);
        switch (item.kind) {
            case Item::Line: canvas.DrawLine(item.x1, item.y1, item.x2, item.y2); break;
            case Item::Rect: canvas.DrawRect(item.x1, item.y1, item.x2, item.y2); break;
            case Item::Picture: canvas.DrawImageRect(Sticker(), gfx::Rect{0, 0, 4, 3}, item.x1, item.y1, item.x2, item.y2); break;
            case Item::Text:
            case Item::TextBetweenPixels: canvas.DrawText(item.text, item.x1, item.y1); break;
            case Item::Clip:
                canvas.SetClip(gfx::Rect{int(item.x1), int(item.y1), int(item.x2), int(item.y2)});
                break;
        }
    }
    canvas.Flip(0);
}

Item RandomItem(std::mt19937& rng) {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Item item;
    item.kind = Item::Kind(whole(0, 11) % 6);
    item.r = whole(0, 255), item.g = whole(0, 255), item.b = whole(0, 255);
    item.alpha = whole(0, 2) == 0 ? 0.5f : 1.0f;
    item.width = whole(0, 3) == 0 ? 2.0f : 1.0f;
    switch (item.kind) {
        case Item::Line:
            // Whole pixels (grid lines) and anywhere (curves).
            if (whole(0, 1)) {
                item.x1 = float(whole(-10, kWidth + 10)), item.y1 = float(whole(-10, kHeight + 10));
                item.x2 = float(whole(-10, kWidth + 10)), item.y2 = item.y1;
            } else {
                item.x1 = uniform(0, kWidth), item.y1 = uniform(0, kHeight);
                item.x2 = item.x1 + uniform(-30, 30), item.y2 = item.y1 + uniform(-30, 30);
            }
            break;
        case Item::Rect:
            item.x1 = float(whole(0, kWidth)), item.y1 = float(whole(0, kHeight));
            item.x2 = float(whole(1, 40)), item.y2 = float(whole(1, 30));
            break;
        case Item::Picture:
            // Whole texels a pixel or more.
            item.x1 = float(whole(-5, kWidth)), item.y1 = float(whole(-5, kHeight));
            item.x2 = float(4 * whole(1, 8)), item.y2 = float(3 * whole(1, 8));
            break;
        case Item::Text:
        case Item::TextBetweenPixels:
            item.x1 = float(whole(0, kWidth - 20)), item.y1 = float(whole(0, kHeight - 10));
            if (item.kind == Item::TextBetweenPixels) item.x1 += 0.25f, item.y1 += 0.5f;
            item.text = std::to_string(whole(10, 99)) + "." + std::to_string(whole(0, 9));
            break;
        case Item::Clip:
            item.x1 = float(whole(0, kWidth / 2)), item.y1 = float(whole(0, kHeight / 2));
            item.x2 = float(whole(10, kWidth)), item.y2 = float(whole(10, kHeight));
            break;
    }
    return item;
}

// The next frame: mostly the last one, with a few things moved, recoloured, retyped (to a text
// of the same length), taken away or added, and now and then another background.
void Change(Scene& scene, std::mt19937& rng) {
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int changes = whole(0, 3);
    for (int k = 0; k < changes && !scene.items.empty(); ++k) {
        Item& item = scene.items[size_t(whole(0, int(scene.items.size()) - 1))];
        switch (whole(0, 4)) {
            case 0: item.x1 += float(whole(-5, 5)), item.y1 += float(whole(-3, 3)); break;
            case 1: item.g = (item.g + 97) % 256; break;
            case 2:
                if (!item.text.empty()) item.text[0] = item.text[0] == '9' ? '1' : char(item.text[0] + 1);
                break;
            case 3: scene.items.erase(scene.items.begin() + whole(0, int(scene.items.size()) - 1)); break;
            default: scene.items.push_back(RandomItem(rng)); break;
        }
    }
    if (whole(0, 9) == 0) scene.background[whole(0, 2)] = whole(0, 60);
}

// Where two pictures differ by more than `tolerance` in a channel: empty when nowhere.
std::string Difference(const gfx::Image& a, const gfx::Image& b, int tolerance = 0) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    int count = 0, firstX = -1, firstY = -1;
    auto differs = [&](size_t i) { return std::abs(int(a.rgba[i]) - int(b.rgba[i])) > tolerance; };
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (differs(i) || differs(i + 1) || differs(i + 2)) {
            if (count++ == 0) firstX = int(i / 4) % a.width, firstY = int(i / 4) / a.width;
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + ")";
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
    for (bool keeps : {true, false}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 rng(seed);
            Window window(keeps);
            Scene scene;
            for (int k = 0; k < 12; ++k) scene.items.push_back(RandomItem(rng));
            for (int frame = 0; frame < 30; ++frame) {
                if (std::uniform_int_distribution<int>(0, 7)(rng) == 0) window.executor.Damage();
                Draw(window.canvas, scene);
                ASSERT_EQ(Difference(window.executor.Shown(), Fresh(scene), keeps ? 1 : 0), "")
                    << (keeps ? "kept" : "swapped") << " picture, seed " << seed << ", frame " << frame;
                Change(scene, rng);
            }
        }
    }
}

// A still frame is not drawn or shown again; one that changes a text of the same length is.
TEST(RetainedCanvas, OnlyAChangedFrameIsShown) {
    Window window;
    Scene scene;
    scene.items.push_back(Item{Item::Text, 10, 10, 0, 0, 255, 255, 255, 1, 1, "12.5"});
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
