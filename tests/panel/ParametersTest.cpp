/*
 * Checks how each parameter row turns its slider position and its Min and Max texts into tGui::A
 * to D, computed in single precision, along with the number cleaning and arrow-key stepping. Row
 * writes a row's texts and slider position directly, and the next Frame makes the panel read them.
 * Expected values are exact doubles, so float rounding shows in them.
 */
#include <cmath>

#include "app/AppFixture.h"

namespace {

class ParametersTest : public AppTest {
protected:
    // The texts go in uncleaned. Position is in slider units where 1000 reaches max, so 500 on a 0
    // to 1 range gives 0.5.
    void Row(int j, const char* min, const char* max, int position) {
        gui().txtMin[j]->SetText(min);
        gui().txtMax[j]->SetText(max);
        gui().sldVar[j]->SetValue(position);
    }
};

TEST_F(ParametersTest, SliderPositionMapsOntoTheRangeInSinglePrecision) {
    struct Case { const char* min; const char* max; int position; double value; const char* tip; };
    // The value is min + (max - min) * position / 1000 in float; for example "2", "1", 250 gives 2
    // + (-1) * 0.25 = 1.75. Text that cannot be parsed reads as 0, a leading number is kept
    // ("2abc" gives 2, "1.2.3" gives 1.2), and the tip shows nine significant digits.
    const Case cases[] = {
        {"0", "1", 123, 0.12300000339746475, "0.123000003"},
        {"0", "1", 500, 0.5, "0.500000000"},
        {"0", "1", 1000, 1.0, "1.00000000"},
        {"0", "1", 0, 0.0, "0.00000000"},
        {"0.1", "1", 0, 0.10000000149011612, "0.100000001"},
        {"2", "1", 250, 1.75, "1.75000000"},
        {"0", "-4", 250, -1.0, "-1.00000000"},
        {"0", "1e3", 1000, 1000.0, "1000.00000"},
        {"0", "2abc", 1000, 2.0, "2.00000000"},
        {"0", "abc", 700, 0.0, "0.00000000"},
        {"", "1", 0, 0.0, "0.00000000"},
        {".", "1", 0, 0.0, "0.00000000"},
        {"1.2.3", "1.2", 0, static_cast<double>(1.2f), "1.20000005"},
    };
    for (const auto& c : cases) {
        Row(1, c.min, c.max, c.position);
        Frame();
        EXPECT_EQ(tGui::B, c.value) << c.min << " " << c.max << " " << c.position;
        EXPECT_EQ(gui().sldVar[1]->GetTip(), c.tip) << c.min << " " << c.max << " " << c.position;
    }
}

TEST_F(ParametersTest, EachRowFeedsItsOwnParameter) {
    for (int j = 0; j < 4; ++j) Row(j, "0", "1000", 100 * (j + 1));
    Frame();
    EXPECT_EQ(tGui::A, 100.0);
    EXPECT_EQ(tGui::B, 200.0);
    EXPECT_EQ(tGui::C, 300.0);
    EXPECT_EQ(tGui::D, 400.0);
}

// The frame reads "-3" first and only then strips its minus, so A changes to 3 one frame later.
// The Max text keeps its minus and exponent.
TEST_F(ParametersTest, MinBoxIsCleanedAfterOneComputationMaxBoxNever) {
    Row(0, "-3", "-1e1", 0);
    Frame();
    EXPECT_EQ(tGui::A, -3.0) << "the frame reads the text before cleaning it";
    EXPECT_EQ(gui().txtMin[0]->GetText(), "3");
    EXPECT_EQ(gui().txtMax[0]->GetText(), "-1e1");
    Frame();
    EXPECT_EQ(tGui::A, 3.0);
}

// 1e39 is beyond float range, so max becomes infinite: position 0 gives 0 times infinity, which is
// NaN, and position 10 gives infinity.
TEST_F(ParametersTest, InfiniteRangesGiveNonFiniteParametersWithoutTrouble) {
    Row(2, "0", "1e39", 0);
    Frame();
    EXPECT_TRUE(std::isnan(tGui::C));
    Row(2, "0", "1e39", 10);
    Frame();
    EXPECT_TRUE(std::isinf(tGui::C));
}

TEST_F(ParametersTest, CleanNumberKeepsDigitsAndPoints) {
    const std::pair<const char*, const char*> cases[] = {
        {"-1.5e3", "1.53"}, {"1,5", "15"}, {" 0.25 ", "0.25"}, {"", ""}, {"1.2.3", "1.2.3"}, {"\xC2\xBD", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(gui().CleanNumber(in), out) << in;
}

// Two Right taps give 2. Up and the wheel leave the slider as it is, and Left brings it to 1, so D
// is 1/1000 in float.
TEST_F(ParametersTest, ArrowsOnAFocusedSliderStepItOnlyLeftAndRight) {
    gui().sldVar[3]->SetFocus();
    rig.input.Tap(plat::vk::Right);
    Frame();
    rig.input.Tap(plat::vk::Right);
    Frame();
    EXPECT_EQ(gui().sldVar[3]->GetValue(), 2);
    rig.input.Tap(plat::vk::Up);
    rig.input.MoveTo(gui().sldVar[3]->ScreenX() + 10, gui().sldVar[3]->ScreenY() + 3);
    rig.input.Wheel(2);
    Frame();
    rig.input.Tap(plat::vk::Left);
    Frame();
    Frame();
    EXPECT_EQ(gui().sldVar[3]->GetValue(), 1);
    EXPECT_EQ(tGui::D, static_cast<double>(0.001f));
}

}  // namespace
