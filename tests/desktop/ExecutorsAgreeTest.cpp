// The OpenGL executor and the software executor play the same recordings and show the same
// pictures, pixel for pixel: the application's views (tests/gfx/AppPictures.h) and random scenes
// of everything the canvas draws, each frame's plan handed to both in one process, the OpenGL one
// drawing into a real window of an X server of the test's own. What the window shows is read back
// from the X server, so the present (the back buffer's changed parts copied to the window) is
// compared too, and so is what each reads of its picture (GrabPixmap).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "WindowPixels.h"
#include "desktop/GlExecutor.h"
#include "desktop/ScreenDamage.h"
#include "desktop/Window.h"
#include "gfx/AppPictures.h"
#include "gfx/RandomScenes.h"
#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"

namespace {

constexpr int kWidth = 1000, kHeight = 500;

// Hands every call to both executors, so that both draw exactly the same plans; what is read or
// asked is the OpenGL executor's, as the canvas would read it alone.
class BothExecutors : public gfx::Executor {
public:
    BothExecutors(gfx::Executor& gl, gfx::Executor& software) : gl_(gl), software_(software) {}
    gfx::ExecutorTraits Traits() const override { return gl_.Traits(); }
    void Execute(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) override {
        ++parts;
        gl_.Execute(list, plan);
        software_.Execute(list, plan);
    }
    std::vector<std::uint8_t> ReadPixels(const gfx::Rect& area) override { return gl_.ReadPixels(area); }
    bool Damaged() override { return gl_.Damaged(); }
    void Present(const std::vector<gfx::Rect>& parts) override {
        gl_.Present(parts);
        software_.Present(parts);
    }

    int parts = 0;  // Execute calls

private:
    gfx::Executor& gl_;
    gfx::Executor& software_;
};

class ExecutorsAgree : public testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new PrivateDisplay; }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(display_->Ready()) << display_->Error();
        std::string error;
        window_ = plat::Window::Open("executors", kWidth, kHeight, error);
        ASSERT_TRUE(window_) << error;
        gl_ = std::make_unique<plat::GlExecutor>(*window_);
        const gfx::ExecutorTraits traits = gl_->Traits();
        software_ = std::make_unique<gfx::SoftwareExecutor>(kWidth, kHeight, traits.keepsPicture);
        both_ = std::make_unique<BothExecutors>(*gl_, *software_);
    }
    void TearDown() override {
        both_.reset();
        software_.reset();
        gl_.reset();
        window_.reset();
    }

    gfx::Image Shown() { return WindowPixels(window_->Handle()); }

    static PrivateDisplay* display_;
    std::unique_ptr<plat::Window> window_;
    std::unique_ptr<plat::GlExecutor> gl_;
    std::unique_ptr<gfx::SoftwareExecutor> software_;
    std::unique_ptr<BothExecutors> both_;
};

PrivateDisplay* ExecutorsAgree::display_ = nullptr;

using scenes::Difference;

TEST_F(ExecutorsAgree, TheLineWidthsAreTheRenderersOwn) {
    const gfx::ExecutorTraits gl = gl_->Traits(), software = software_->Traits();
    EXPECT_EQ(gl.narrowestLine, software.narrowestLine);
    EXPECT_EQ(gl.widestLine, software.widestLine);
}

// Every view the pictures are compared in, one after another in one application.
TEST_F(ExecutorsAgree, OnTheApplicationsViews) {
    AppPictures pictures(*both_);
    for (const std::string& view : AppPictures::Views()) {
        pictures.Step(view);
        EXPECT_EQ(Difference(Shown(), software_->Shown()), "") << view;
    }
    // An export reads the frame as drawn, the same from either.
    const gfx::Image grabbed = pictures.canvas.GrabPixmap(0, 0, 500, 500);
    gfx::Image software = grabbed;
    software.rgba = software_->ReadPixels(gfx::Rect{0, 0, 500, 500});
    EXPECT_EQ(Difference(grabbed, software), "");
}

// Random frames of everything the canvas draws, each drawn again only where it changed and shown
// in those parts, now and then after the window lost what it showed.
TEST_F(ExecutorsAgree, OnRandomFrames) {
    const std::unique_ptr<gfx::GlyphFont> font = gfx::GlyphFont::Load("res/coders_crux.ttf", 16, gfx::FONT_SMOOTH);
    ASSERT_TRUE(font) << "the panel's font, from the build's copy in res/";
    gfx::RetainedCanvas canvas(*both_);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        scenes::Scene scene = scenes::RandomScene(kWidth, kHeight, 40, rng, font.get());
        for (int frame = 0; frame < 12; ++frame) {
            if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) plat::MarkScreenDamaged();
            scenes::Draw(canvas, scene);
            ASSERT_EQ(Difference(Shown(), software_->Shown()), "") << "seed " << seed << ", frame " << frame;
            scenes::Change(scene, rng);
        }
    }
}

// A frame whose layers the atlas cannot hold at once is drawn in parts, each uploading the atlas
// anew: half-transparent rectangles over the whole window, each kept a layer of its own by an
// image drawn between them.
TEST_F(ExecutorsAgree, OnAFrameDrawnInParts) {
    gfx::RetainedCanvas canvas(*both_);
    canvas.Cls();
    for (int k = 0; k < 6; ++k) {
        canvas.SetColor(40 * k, 255 - 30 * k, 90);
        canvas.SetAlpha(0.5f);
        canvas.DrawRect(float(k), float(2 * k), kWidth - 3.0f * k, kHeight - 5.0f * k);
        canvas.SetAlpha(1);
        canvas.DrawImageRect(scenes::Sticker(), gfx::Rect{0, 0, 4, 3}, 100.0f * k, 50.0f * k, 8, 6);
    }
    canvas.Flip(0);
    EXPECT_GT(both_->parts, 1);
    EXPECT_EQ(Difference(Shown(), software_->Shown()), "");
}

}  // namespace
