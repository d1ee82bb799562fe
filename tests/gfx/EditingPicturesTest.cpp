// Editing as the window shows it: a slot switched on with its enable box ("1" printed and its
// curve drawn), a new expression reaching the curve only with Enter, characters outside the
// expression set typed and gone again, a parameter slider moved with the arrow keys moving the
// curve that uses it, and a slot switched off ("0", its curve gone).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScreenLook.h"

namespace {

using look::Area;
using look::Rgb;

class EditingPictures : public ::testing::Test {
protected:
    const gfx::Image& Shot() { return screen.Shown(); }
    int OnRow(int row, Rgb colour) { return look::Count(Shot(), {0, row, 500, 1}, colour); }
    // Where y = x is drawn: column c samples x = 0.02*c - 5 at the default view, drawn at row
    // 250 - 50*y, so the diagonal runs through (c, 500 - c). A curve's samples are plotted in
    // exactly its slot's colour.
    bool DiagonalDrawn() {
        return look::Near(Shot(), 104, 396, slot0) && look::Near(Shot(), 380, 120, slot0);
    }
    // Slot 0 as a horizontal line on row 225: nearly all of that row, and nothing off rows 224 to
    // 226.
    ::testing::AssertionResult LineAt225() {
        const int row = OnRow(225, slot0), all = look::Count(Shot(), {0, 0, 500, 500}, slot0);
        const int near = look::Count(Shot(), {0, 224, 500, 3}, slot0);
        if (row >= 450 && all == near) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << row << " pixels of slot 0 on row 225, " << all - near
                                             << " off rows 224 to 226";
    }
    Area ExprInside(int slot) {
        const Area box = look::AreaOf(screen.Gui().txtExpr[slot]);
        return {box.x + 2, box.y + 2, box.w - 4, box.h - 2};
    }

    look::Screen screen;
    const Rgb slot0 = screen.SlotColour(0), slot5 = screen.SlotColour(5);
};

TEST_F(EditingPictures, ATextReachesTheCurveWithEnterAndForeignCharactersVanish) {
    EXPECT_EQ(look::Count(Shot(), {0, 0, 500, 500}, slot0), 0) << "slot 0 drawn before it is on";
    screen.SwitchSlot(0);
    EXPECT_EQ(screen.Lines(), std::vector<std::string>{"1"});
    EXPECT_TRUE(DiagonalDrawn()) << "slot 0's curve y = x is not drawn";

    // "x" becomes "0.5", a line at row 225, only with Enter.
    screen.ClickBehind(screen.Gui().txtExpr[0]);
    screen.Key(plat::vk::End);
    screen.Key(plat::vk::Backspace);
    screen.Type("0.5");
    screen.Frames(2);
    EXPECT_TRUE(DiagonalDrawn()) << "the curve changed before Enter";
    screen.Key(plat::vk::Enter);
    screen.Frames(2);
    EXPECT_TRUE(LineAt225()) << "after '0.5' and Enter";

    // Characters outside the expression set vanish: the box looks as before they were typed.
    const std::string before = look::Key(Shot(), ExprInside(0));
    for (const char* ch : {"#", "=", "!", "&", "$"}) {
        screen.Type(ch);
        screen.Frames(2);
        EXPECT_EQ(look::Key(Shot(), ExprInside(0)), before) << "'" << ch << "' typed into slot 0's box did not vanish";
    }
    // A character of the set typed the same way stays (so the box did take the keys above).
    screen.Type("1");
    screen.Frames(2);
    EXPECT_NE(look::Key(Shot(), ExprInside(0)), before) << "'1' typed into slot 0's box does not show";
    screen.Key(plat::vk::Backspace);
    screen.Frames(2);
    EXPECT_EQ(look::Key(Shot(), ExprInside(0)), before) << "Backspace did not remove the '1'";
}

TEST_F(EditingPictures, ASliderMovedWithTheArrowsMovesTheCurveThatUsesIt) {
    screen.SwitchSlot(0);
    screen.SetSlotText(0, "0.5");
    // Slot 5, "(b*x)*Exp(1.0-b*x)", is 0 everywhere while b = 0: a line along row 250.
    screen.SwitchSlot(5);
    EXPECT_EQ(screen.Lines(), (std::vector<std::string>{"1", "1"}));
    EXPECT_GE(OnRow(250, slot5), 450) << "slot 5 is not a line on row 250 while b = 0";

    // The slider of b takes the focus when its button is clicked (which leaves its value); each
    // Right press is one step of 1/1000 of Max - Min = 1.
    const Area slider = look::AreaOf(screen.Gui().sldVar[1]);
    screen.Click(slider.x + 4, slider.y + 8);
    const int steps = 50;
    screen.Key(plat::vk::Right, steps);
    screen.Frames(2);
    const double b = steps / 1000.0;
    for (int c = 25; c < 500; c += 75) {
        const double x = 0.02 * c - 5, y = (b * x) * std::exp(1.0 - b * x);
        const int row = int(std::floor(250 - 50 * y + 0.5));
        EXPECT_TRUE(look::Near(Shot(), c, row, slot5)) << "after " << steps << " steps of b, slot 5 is not at (" << c << ", " << row << ")";
    }
    EXPECT_LT(OnRow(250, slot5), 20);
    // Left brings it back to b = 0.
    screen.Key(plat::vk::Left, steps);
    screen.Frames(2);
    EXPECT_GE(OnRow(250, slot5), 450) << "slot 5 did not return to row 250 after " << steps << " Left presses";

    // Switching slot 5 off prints "0" and removes its curve; slot 0's line stays.
    screen.SwitchSlot(5);
    EXPECT_EQ(screen.Lines(), (std::vector<std::string>{"1", "1", "0"}));
    EXPECT_EQ(look::Count(Shot(), {0, 0, 500, 500}, slot5), 0) << "slot 5 is still drawn after it was switched off";
    EXPECT_TRUE(LineAt225()) << "slot 0's line at row 225 went away with slot 5";
}

}  // namespace
