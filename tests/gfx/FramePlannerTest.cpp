// The frame planner on recordings made by the canvas: which batches share a layer, how a frame too
// big for the atlas is split into parts that each draw alone, and where a frame on the kept
// picture's background lays that background.
#include "gfx/FramePlanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RandomScenes.h"
#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"

namespace {

constexpr int kWidth = 200, kHeight = 120;
const gfx::Rect kWindow{0, 0, kWidth, kHeight};

// A recording made by the canvas, closed. The canvas stays, as the images the recording points to
// are its copies.
struct Recorded {
    gfx::SoftwareExecutor executor{kWidth, kHeight};
    gfx::RetainedCanvas canvas{executor};
    gfx::DisplayList list;
    void Record(const std::function<void(gfx::Canvas&)>& draw) {
        draw(canvas);
        list = canvas.Recording();
        list.Flush();
    }
};

std::string Kinds(const gfx::DrawingPlan& plan) {
    std::string kinds;
    for (const gfx::Step& step : plan.steps) {
        static const char* const names[] = {"clear", "textured", "layer", "background"};
        kinds += std::string(kinds.empty() ? "" : " ") + names[int(step.kind)];
    }
    return kinds;
}

// Lines after an image join the layer of the lines before it unless the image lies under them.
TEST(FramePlanner, ALayerTakesInLaterBatchesThatTouchNothingDrawnInBetween) {
    struct Case {
        const char* what;
        float imageY;
        const char* kinds;
    };
    const Case cases[] = {
        {"the image apart from the later lines", 90, "clear layer textured"},
        {"the image under the later lines", 26, "clear layer textured layer"},
    };
    for (const Case& c : cases) {
        Recorded recorded;
        recorded.Record([&](gfx::Canvas& canvas) {
            canvas.Cls();
            canvas.DrawLine(10, 10, 60, 10);
            canvas.DrawImageRect(scenes::Sticker(), gfx::Rect{0, 0, 4, 3}, 20, c.imageY, 8, 6);
            canvas.SetColor(255, 0, 0);  // another batch
            canvas.DrawLine(10, 30, 60, 30);
            canvas.SetColor(0, 255, 0);
        });
        gfx::FramePlanner planner(kWindow, 256, 256);
        std::vector<std::string> parts;
        planner.Draw(recorded.list, 0, recorded.list.commands.size(), {kWindow}, false,
                     [&](const gfx::DrawingPlan& plan) { parts.push_back(Kinds(plan)); });
        EXPECT_EQ(parts, std::vector<std::string>{c.kinds}) << c.what;
    }
}

// Random frames with large layers planned with an atlas a fraction of the window's size (as wide as the window, as the
// canvas makes it, but a few rows high) come in several parts; each
// part's layer pieces lie within its own atlas, and the parts drawn one after another give the
// picture of one plan with room for everything.
TEST(FramePlanner, AFrameTooBigForTheAtlasIsDrawnInPartsThatGiveTheSamePicture) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        const scenes::Scene scene = scenes::RandomScene(kWidth, kHeight, 30, rng);
        Recorded recorded;
        recorded.Record([&](gfx::Canvas& canvas) {
            canvas.SetClsColor(10, 20, 30);
            canvas.Cls();
            for (const scenes::Item& item : scene.items) {
                canvas.SetColor(item.r, item.g, item.b);
                canvas.SetAlpha(item.alpha);
                if (item.kind == scenes::Item::Line) canvas.DrawLine(item.x1, item.y1, item.x2, item.y2);
                if (item.kind == scenes::Item::Rect) canvas.DrawRect(item.x1, item.y1, item.x2, item.y2);
                if (item.kind == scenes::Item::Picture)
                    canvas.DrawImageRect(scenes::Sticker(), gfx::Rect{0, 0, 4, 3}, item.x1, item.y1, 8, 6);
            }
            // Large layers, each kept apart from the next by an image under it.
            for (int k = 0; k < 4; ++k) {
                canvas.SetColor(60 * k, 100, 200 - 40 * k);
                canvas.SetAlpha(0.5f);
                canvas.DrawRect(float(10 * k), float(5 * k), 150, 100);
                canvas.DrawImageRect(scenes::Sticker(), gfx::Rect{0, 0, 4, 3}, 50, 50, 8, 6);
            }
        });
        const size_t end = recorded.list.commands.size();
        // Two areas, as a frame that changed in two places.
        const std::vector<gfx::Rect> areas{{0, 0, 120, 75}, {100, 50, 100, 70}};

        gfx::SoftwareExecutor inParts(kWidth, kHeight), whole(kWidth, kHeight);
        gfx::FramePlanner small(kWindow, kWidth, 64), large(kWindow, 1024, 1024);
        int parts = 0;
        small.Draw(recorded.list, 0, end, areas, false, [&](const gfx::DrawingPlan& plan) {
            ++parts;
            for (const gfx::Step& step : plan.steps)
                for (size_t q = step.from; step.kind == gfx::StepKind::Layer && q < step.end; ++q) {
                    const gfx::Quad& uv = plan.layerQuads[q].uv;
                    ASSERT_TRUE(uv.x0 >= 0 && uv.y0 >= 0 && uv.x1 <= plan.atlas.width && uv.y1 <= plan.atlas.height)
                        << "seed " << seed << ", part " << parts;
                }
            inParts.Execute(recorded.list, plan);
        });
        large.Draw(recorded.list, 0, end, areas, false,
                   [&](const gfx::DrawingPlan& plan) { whole.Execute(recorded.list, plan); });
        EXPECT_GT(parts, 2) << "seed " << seed;
        EXPECT_EQ(scenes::Difference(inParts.Drawn(), whole.Drawn()), "") << "seed " << seed;
    }
}

// After a frame with a little ink on its background, the next frame on the same background lays
// the background only where that ink was, within the areas drawn again; on another background it
// clears all of them.
TEST(FramePlanner, AFrameOnTheKeptBackgroundClearsOnlyWhereTheInkWas) {
    auto record = [](int red) {
        return [red](gfx::Canvas& canvas) {
            canvas.SetClsColor(red, 0, 0);
            canvas.Cls();
            canvas.DrawLine(20, 20, 40, 20);
        };
    };
    Recorded first;
    first.Record(record(50));
    gfx::FramePlanner planner(kWindow, 256, 256);
    auto draw = [&](const gfx::DisplayList& list, bool clearInkOnly) {
        gfx::DrawingPlan last;
        planner.Draw(list, 0, list.commands.size(), {kWindow}, clearInkOnly,
                     [&](const gfx::DrawingPlan& plan) { last = plan; });
        return last;
    };
    draw(first.list, false);
    planner.KeepInk(first.list, {}, true, true);
    ASSERT_TRUE(planner.InkKnown());

    Recorded same;
    same.Record(record(50));
    ASSERT_TRUE(planner.CanClearInkOnly(same.list));
    const gfx::DrawingPlan plan = draw(same.list, true);
    EXPECT_EQ(Kinds(plan), "background layer");
    long long laid = 0;
    for (const gfx::Rect& r : plan.backgroundRects) {
        laid += static_cast<long long>(r.w) * r.h;
        EXPECT_TRUE(gfx::Intersect(r, gfx::Rect{12, 12, 40, 16}) == r) << "only around the line";
    }
    EXPECT_GE(laid, 21) << "the line's pixels at least";

    Recorded other;
    other.Record(record(51));
    EXPECT_FALSE(planner.CanClearInkOnly(other.list));
    // A picture that is not kept knows no ink.
    planner.KeepInk(same.list, {kWindow}, true, false);
    EXPECT_FALSE(planner.CanClearInkOnly(same.list));
}

}  // namespace
