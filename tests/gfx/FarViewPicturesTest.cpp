// The pointer, the wheel and the zoom keys going wild at the widest view the program reaches, with
// every slot traced, as the window shows it: the program goes on, every line it prints is a
// finite number, and R brings back the start view with its axis and its curves. (The same storm
// at the deepest zoom-in runs on the real window, tests/e2e/test_faults_storm.sh; the rules every
// frame keeps there are checked by tests/app/WildInputTest.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "ScreenLook.h"

namespace {

// The mean grey level (Rec. 709 luma) of an area.
double MeanGrey(const gfx::Image& p, look::Area a) {
    double sum = 0;
    int n = 0;
    look::Each(p, a, [&](int, int, look::Rgb c) {
        sum += 0.212656 * c.r + 0.715158 * c.g + 0.072186 * c.b;
        ++n;
    });
    return n ? sum / n : 0;
}

// Whether column x of the plot square holds a coloured pixel (a curve, not the grey grid).
bool CurveInColumn(const gfx::Image& p, int x) {
    bool found = false;
    look::Each(p, {x, 0, 1, 500}, [&](int, int, look::Rgb c) {
        const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        found = found || hi - lo > 60;
    });
    return found;
}

TEST(FarViewPictures, AStormAtTheWidestViewLeavesAViewThatRBringsBack) {
    look::Screen screen;
    for (int slot = 0; slot < 10; ++slot) screen.SwitchSlot(slot);
    ASSERT_EQ(screen.Lines().size(), 10u);
    // The widest view: the start scale grown by the zoom's step of 1.1 while the next step stays
    // finite, where holding Down gets after nine hundred frames (tests/app/WildInputTest.cpp holds
    // it; drawn here, they would cost seconds). Down held there changes nothing.
    float widest = 5.0f;
    while (std::isfinite(1.1f * widest)) widest = 1.1f * widest;
    screen.app->Graph.Scale = widest;
    screen.rig.input.MoveTo(250, 250);
    screen.rig.input.Press(plat::vk::Down);
    screen.Frames(3);
    screen.rig.input.Release(plat::vk::Down);
    ASSERT_EQ(screen.app->Graph.Scale, widest);

    // A storm: presses and releases, wheel bursts both ways, Up and Down held and let go, the
    // pointer anywhere on the screen, on the panel and on the plot (fixed seed).
    std::mt19937 rng(20240611);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::size_t printedBefore = screen.Lines().size();
    for (int k = 0; k < 300; ++k) {
        switch (pick(0, 11)) {
            case 0: screen.rig.input.ButtonDown(1); break;
            case 1: screen.rig.input.ButtonUp(1); break;
            case 2: screen.rig.input.Wheel(pick(1, 20)); break;
            case 3: screen.rig.input.Wheel(-pick(1, 20)); break;
            case 4: screen.rig.input.Press(plat::vk::Down); break;
            case 5: screen.rig.input.Press(plat::vk::Up); break;
            case 6:
                screen.rig.input.Release(plat::vk::Down);
                screen.rig.input.Release(plat::vk::Up);
                break;
            case 7: screen.rig.input.MoveTo(pick(-140, 1139), pick(-262, 761)); break;
            case 8: screen.rig.input.MoveTo(540 + pick(0, 459), pick(0, 499)); break;
            default: screen.rig.input.MoveTo(pick(0, 499), pick(0, 499)); break;
        }
        screen.Frame();
    }
    screen.rig.input.Release(plat::vk::Down);
    screen.rig.input.Release(plat::vk::Up);
    screen.rig.input.ButtonUp(1);
    screen.Frames(2);
    for (std::size_t k = printedBefore; k < screen.Lines().size(); ++k) {
        const std::string& line = screen.Lines()[k];
        char* end = nullptr;
        const double value = std::strtod(line.c_str(), &end);
        // The slots' switches print 0 or 1, the drags the offset.
        ASSERT_TRUE(!line.empty() && *end == '\0' && std::isfinite(value)) << "printed \"" << line << '"';
    }

    // R, with the pointer on the panel: the light axis at x = 250 (away from the labels) and the
    // curves are back.
    screen.rig.input.Tap(plat::vk::KeyR);
    screen.MovePointer(750, 440);
    EXPECT_EQ(screen.app->Graph.Scale, 5.0f);
    EXPECT_GE(MeanGrey(screen.Shown(), {250, 100, 1, 50}), 150.0) << "no axis at x 250 after R";
    EXPECT_TRUE(CurveInColumn(screen.Shown(), 400)) << "no curve at x 400 after R";
}

}  // namespace
