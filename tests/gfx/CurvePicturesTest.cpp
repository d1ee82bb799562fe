// Curves in the window: every slot switched on with its enable box draws its default expression in
// its own colour where the plot mapping puts it, later slots over earlier ones; a broken text in
// slot 3 shows its error, naming the slot, and hides slots 3 to 9 until it is mended; a slot that
// calls itself shows an error and nothing is drawn until it is mended.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ScreenLook.h"

namespace {

using look::Area;
using look::Rgb;

// One spot per slot at the default view (Scale 5, no offset): a column and the slot's default
// expression. Column c samples x = 0.004*5*c - 5 and a value y is drawn at row 250 - 250*y/5;
// lines go through pixel centres and end on a plotted pixel, so the sample's own pixel carries
// exactly the slot's colour, within a pixel or two of the spot. The columns are where the curve
// is alone (no other default curve within five rows), except slot 7's, which lies exactly on
// slot 0's line there and must be drawn over it.
struct Spot {
    int column;
    std::function<double(double)> y;
};
const Spot kSpots[10] = {
    {104, [](double x) { return x; }},
    {230, [](double x) { return x * x; }},
    {322, [](double x) { return std::sqrt(x); }},
    {209, [](double x) { return std::exp(-x * x * 2) / 1; }},
    {218, [](double x) { return 1 - std::tanh(x * x * 3); }},
    {217, [](double x) { return (0 * x) * std::exp(1.0 - 0 * x); }},  // b = 0
    {314, [](double x) { return (0.121808 * x + 2.47731 / (x + 2.86611 / x)); }},
    {210, [](double x) { return std::fabs(0.5 + x * 0.5) - std::fabs(0.5 - x * 0.5); }},
    {163, [](double x) { return 0.5 * std::sin(x * 4) / x; }},
    {422, [](double x) { return std::atan(x * x * 4) / x / 1.608; }},
};

int SpotRow(int slot) {
    const double x = 0.004 * 5 * kSpots[slot].column - 5;
    return int(std::floor(250 - 250 * kSpots[slot].y(x) / 5 + 0.5));
}

class CurvePictures : public ::testing::Test {
protected:
    // The slots among `slots` whose curve is not at its spot in its colour.
    std::string Missing(std::initializer_list<int> slots) {
        std::string missing;
        for (int slot : slots)
            if (!look::Near(screen.Shown(), kSpots[slot].column, SpotRow(slot), screen.SlotColour(slot)))
                missing += std::to_string(slot) + " ";
        return missing;
    }
    std::string AllMissing() { return Missing({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); }
    // The slots whose colour appears anywhere in the plot square.
    std::string SlotsInPlot() {
        const std::set<Rgb> colours = look::Colours(screen.Shown(), {0, 0, 500, 500});
        std::string slots;
        for (int slot = 0; slot < 10; ++slot)
            if (colours.count(screen.SlotColour(slot))) slots += std::to_string(slot) + " ";
        return slots;
    }
    Area ErrorInside() { return look::AreaOf(screen.Gui().txtError).Grown(-2); }
    bool ErrorShown() { return look::Count(screen.Shown(), ErrorInside(), look::kWhite) > 0; }
    // The error text starts with "f" and the slot's digit: its first two characters look exactly
    // like the first two of the slot's label "f<i>(x)" (same font). The panel font is
    // fixed-width, 6 pixels a character; the label stands one pixel into the panel, level with
    // the slot's enable box.
    bool ErrorNamesSlot(int slot) {
        const Area error = look::AreaOf(screen.Gui().txtError);
        const Area enable = look::AreaOf(screen.Gui().chkEnable[slot]);
        const int panelX = screen.Gui().Panel->ClientArea().x;
        const std::string text = look::Shape(screen.Shown(), {error.x + 4, error.y, 12, 20}, look::kWhite);
        return !text.empty() && text == look::Shape(screen.Shown(), {panelX + 1, enable.y, 12, 14}, screen.SlotColour(slot));
    }

    look::Screen screen;
};

TEST_F(CurvePictures, EverySlotDrawsInItsColourWhereTheMappingPutsIt) {
    EXPECT_EQ(SlotsInPlot(), "") << "slot colours in the plot before any slot is on";
    for (int slot = 0; slot < 10; ++slot) {
        screen.SwitchSlot(slot);
        ASSERT_EQ(screen.Lines().size(), std::size_t(slot + 1));
        EXPECT_EQ(screen.Lines().back(), "1") << "switching slot " << slot << " on";
        EXPECT_EQ(Missing({slot}), "") << "slot " << slot << " at (" << kSpots[slot].column << ", " << SpotRow(slot) << ")";
    }
    // All ten together: each spot still shows its own slot, and slot 7 hides slot 0 where they
    // meet.
    EXPECT_EQ(AllMissing(), "");
    EXPECT_FALSE(look::Near(screen.Shown(), kSpots[7].column, SpotRow(7), screen.SlotColour(0), 1))
        << "slot 0 shows where slot 7 is drawn over it";
    EXPECT_FALSE(ErrorShown()) << "the error box shows text while every slot is valid";
}

TEST_F(CurvePictures, ABrokenSlotHidesItselfAndTheSlotsAfterItUntilMended) {
    for (int slot = 0; slot < 10; ++slot) screen.SwitchSlot(slot);
    screen.SetSlotText(3, "sin(");
    ASSERT_TRUE(ErrorShown()) << "no error shown for slot 3's text 'sin('";
    EXPECT_TRUE(ErrorNamesSlot(3)) << "the error text does not start with f3";
    EXPECT_EQ(Missing({0, 1, 2}), "") << "slots before slot 3 vanished with its error";
    EXPECT_EQ(SlotsInPlot(), "0 1 2 ");
    screen.SetSlotText(3, "exp(-x*x*2)/1");
    EXPECT_FALSE(ErrorShown()) << "the error stays after slot 3 is mended";
    EXPECT_EQ(AllMissing(), "") << "curves not back after slot 3 was mended";
}

TEST_F(CurvePictures, ASlotCallingItselfShowsAnErrorAndDrawsNothing) {
    for (int slot = 0; slot < 10; ++slot) screen.SwitchSlot(slot);
    screen.SetSlotText(0, "f0(x)");
    ASSERT_TRUE(ErrorShown()) << "no error shown for 'f0(x)' in slot 0";
    EXPECT_TRUE(ErrorNamesSlot(0)) << "the error text does not start with f0";
    EXPECT_EQ(SlotsInPlot(), "") << "slots drawn while slot 0 fails";
    screen.SetSlotText(0, "x");
    EXPECT_FALSE(ErrorShown()) << "the error stays after slot 0 is mended";
    EXPECT_EQ(AllMissing(), "") << "curves not back after slot 0 was mended";
}

}  // namespace
