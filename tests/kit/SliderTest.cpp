// Sliders: dragging to the nearest step, pressing the bar with its repeat over the clock, the
// arrow keys, the range operations and the tick marks.
#include "KitRig.h"

#include "kit/Painter.h"

namespace kittest {
namespace {

using namespace plat::vk;

// A slider whose button can travel exactly 100 units: one unit of travel is a tenth of its range.
constexpr int kX = 100, kY = 100;

// The slider is 100 units plus one button wide, so the button travels 100 units. With a range of
// 0..1000 and an interval of 10, each unit of travel is one step of 10.
class SliderTest : public KitRig {
protected:
    void SetUp() override {
        kit::SetDrawMouse(0);
        // The width is based on the button width of whatever skin the context starts with, since
        // no skin is loaded here.
        slider = kit::Slider::Create(kX, kY, 100 + kit.GetSkin().sliderButtonWidth, "sld", 0);
        kit::AddGadget(slider);
        slider->SetMin(0);
        slider->SetMax(1000);
        slider->SetInterval(10);
    }
    int ButtonWidth() const { return kit.GetSkin().sliderButtonWidth; }
    // The vertical middle of the slider, so the pointer is always on the bar.
    int MidY() const { return kY + slider->Height() / 2; }
    // The pointer at a distance along the slider from its start.
    void PointAlong(int along) { input.MoveTo(kX + along, MidY()); }
    // Grabs the button in its middle, as it stands now.
    void GrabButton() {
        // The button's leading edge sits at value/10 along the slider. At 370 the grab is at 37
        // plus half a button width.
        PointAlong(slider->GetValue() / 10 + ButtonWidth() / 2);
        input.ButtonDown(1);
        Frame();
    }
    void Release() { ButtonRelease(1); }
    std::vector<int> ChangeValues() {
        std::vector<int> values;
        // The data of a change event is the new value.
        for (const Ev& e : OfKind(TakeEvents(), kit::EVENT_CHANGE)) values.push_back(e.data);
        return values;
    }
    kit::Slider* slider = nullptr;
};

TEST_F(SliderTest, TakesItsHeightFromTheSkin) {
    EXPECT_EQ(slider->Height(), kit.GetSkin().sliderHeight);
    EXPECT_EQ(slider->Width(), 100 + ButtonWidth());
}

TEST_F(SliderTest, DraggingTheButtonPutsItOnTheNearestStep) {
    const struct {
        int interval;
        int buttonAt;  // where the drag leaves the button's leading edge
        int value;
    } cases[] = {
        {10, 37, 370},  {10, 100, 1000}, {10, 150, 1000}, {10, -30, 0},  {25, 37, 375},
        {25, 36, 350},  {300, 50, 600},  {300, 98, 900},  {300, 100, 1000}, {1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.interval) + " / " + std::to_string(c.buttonAt));
        slider->SetInterval(c.interval);
        slider->SetValue(0);
        GrabButton();
        PointAlong(c.buttonAt + ButtonWidth() / 2);
        Frame();
        EXPECT_EQ(slider->GetValue(), c.value) << "while dragging";
        Release();
        EXPECT_EQ(slider->GetValue(), c.value);
        // Cases that end at 0 raise nothing, because SetValue(0) had already put the value there.
        EXPECT_EQ(ChangeValues(), c.value == 0 ? std::vector<int>{} : std::vector<int>{c.value});
    }
}

TEST_F(SliderTest, EveryChangeDuringADragRaisesOneEvent) {
    GrabButton();
    // Positions 20 and 50 come twice, and the repeats raise no event; 21 gives 210, one unit of
    // travel.
    for (int at : {10, 20, 20, 21, 50, 50, 5}) {
        PointAlong(at + ButtonWidth() / 2);
        Frame();
    }
    Release();
    EXPECT_EQ(ChangeValues(), (std::vector<int>{100, 200, 210, 500, 50}));
    EXPECT_EQ(kit::ActiveGadget(), slider) << "a press takes the focus";
}

TEST_F(SliderTest, PressingTheBarStepsTowardThePointerAndRepeatsWhileHeld) {
    PointAlong(80);
    input.ButtonDown(1);
    Frame();
    // The pointer at 80 is past the button, which covers 0 up to the button width, so the press
    // steps once, toward the pointer.
    EXPECT_EQ(slider->GetValue(), 10) << "one step at once";

    const struct {
        std::uint32_t advance;
        int value;
    } timeline[] = {{299, 10}, {1, 20}, {49, 20}, {1, 30}, {50, 40}, {50, 50}, {10, 50}, {40, 60}};
    for (const auto& t : timeline) {
        clock.Advance(t.advance);
        Frame();
        EXPECT_EQ(slider->GetValue(), t.value) << "at +" << t.advance;
    }
    Release();
    clock.Advance(1000);
    Frame();
    // Two frames after a long wait show that the held repeat ended with the release.
    Frame();
    EXPECT_EQ(slider->GetValue(), 60) << "nothing after the release";
    EXPECT_EQ(ChangeValues(), (std::vector<int>{10, 20, 30, 40, 50, 60}));
}

TEST_F(SliderTest, TheRepeatStopsWhenTheButtonReachesThePointer) {
    PointAlong(30);
    input.ButtonDown(1);
    Frame();
    for (int i = 0; i < 100; ++i) {
        clock.Advance(50);
        Frame();
    }
    // The button's leading edge moves a unit per step; it stops once it covers the pointer.
    EXPECT_EQ(slider->GetValue(), (30 - ButtonWidth() + 1) * 10);
    Release();
}

TEST_F(SliderTest, PressingTheBarBeforeTheButtonStepsBack) {
    slider->SetValue(500);
    // The pointer at 10 is before the button at 50, so the step goes down by 10.
    PointAlong(10);
    input.ButtonDown(1);
    Frame();
    EXPECT_EQ(slider->GetValue(), 490);
    Release();
}

TEST_F(SliderTest, ArrowsStepWhileFocusedAndNothingElseMovesIt) {
    slider->SetValue(500);
    Key(Right);
    EXPECT_EQ(slider->GetValue(), 500) << "not focused: the keys go nowhere";

    // A press on the button gives it the focus; the release leaves the value where it was.
    GrabButton();
    Release();
    ASSERT_EQ(kit::ActiveGadget(), slider);
    TakeEvents();
    Key(Right);
    EXPECT_EQ(slider->GetValue(), 510);
    Key(Left);
    Key(Left);
    EXPECT_EQ(slider->GetValue(), 490);
    Key(Up);
    Key(Down);
    // The wheel is given one frame per turn, because Wheel, unlike Key, runs no frame of its own.
    input.Wheel(3);
    Frame();
    input.Wheel(-5);
    Frame();
    EXPECT_EQ(slider->GetValue(), 490) << "Up, Down and the wheel do not move it";
    const std::vector<Ev> all = TakeEvents();
    EXPECT_TRUE(OfKind(all, kit::EVENT_KEY_HIT).empty()) << "a slider raises no key hits";
    std::vector<int> changes;
    for (const Ev& e : OfKind(all, kit::EVENT_CHANGE)) changes.push_back(e.data);
    EXPECT_EQ(changes, (std::vector<int>{510, 500, 490}));

    // The platform's auto-repeat of a held arrow steps like a press.
    kit::KeyEvent repeat;
    repeat.vk = Right;
    repeat.repeat = true;
    // OnKey is called directly with the repeat flag set. Two repeats from 490 reach 510, so each
    // repeat counts as a full press.
    slider->OnKey(repeat);
    slider->OnKey(repeat);
    EXPECT_EQ(slider->GetValue(), 510);
}

TEST_F(SliderTest, StepsStopAtTheEndsWithoutEvents) {
    slider->SetFocus();
    slider->SetValue(990);
    TakeEvents();
    Key(Right);
    // From 990 the first Right reaches 1000 and raises the only change event; the second Right,
    // and Left at 0, do nothing.
    Key(Right);
    EXPECT_EQ(slider->GetValue(), 1000);
    slider->SetValue(0);
    // SetValue at the low end raises no event, so the list holds only 1000.
    Key(Left);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(ChangeValues(), (std::vector<int>{1000}));
}

TEST_F(SliderTest, RangeOperationsKeepTheValueOnAStep) {
    const struct {
        int min, max, interval, set, value;
    } cases[] = {
        {0, 1000, 1, 123, 123}, {0, 1000, 10, 123, 120}, {0, 1000, 10, 126, 130}, {0, 1000, 1, -5, 0},
        {0, 1000, 1, 5000, 1000}, {-50, 50, 25, 12, 0},   {-50, 50, 25, 13, 25},   {0, 10, 3, 10, 10},
        {0, 10, 3, 8, 9},        {0, 10, 0, 4, 4},       {5, 5, 1, 7, 5},         {10, 0, 1, 3, 10},
    };
    for (const auto& c : cases) {
        slider->SetMin(c.min);
        slider->SetMax(c.max);
        slider->SetInterval(c.interval);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->GetValue(), c.value) << c.min << ".." << c.max << " by " << c.interval << " set " << c.set;
    }
    EXPECT_TRUE(TakeEvents().empty()) << "setting the value raises nothing";

    // Off-step maximum: a step down from it lands on the step below.
    slider->SetMin(0);
    slider->SetMax(10);
    slider->SetInterval(3);
    slider->SetValue(10);
    slider->SetFocus();
    // From the off-step maximum of 10, Left lands on 9, the step below, rather than on 10 − 3 = 7.
    Key(Left);
    EXPECT_EQ(slider->GetValue(), 9);
}

TEST_F(SliderTest, DrawsOneTickMarkPerStep) {
    slider->SetGadgetColor(160, 160, 160);
    slider->SetMax(10);
    slider->SetInterval(1);
    Frame();
    // Tick marks are drawn in the gadget colour shaded by 150, which is how they are told apart
    // from the other rectangles.
    const kit::Color tick = kit::Shade({160, 160, 160}, 150);
    const int tickY = kY + slider->Height() - kit.GetSkin().sliderTickLength;
    std::vector<float> xs;
    for (const auto& call : canvas.Of(fake::DrawCall::Rect))
        if (call.state.r == tick.r && call.y1 == tickY) xs.push_back(call.x1);
    std::vector<float> expected;
    // Eleven marks for the values 0..10, each under the button's centre at that value: kX, plus
    // half a button width, plus 10 units per step.
    for (int k = 0; k <= 10; ++k) expected.push_back(float(kX + ButtonWidth() / 2 + 10 * k));
    EXPECT_EQ(xs, expected);
}

TEST_F(SliderTest, DenseTicksAreDrawnAsFewRectangles) {
    auto* wide = kit::Slider::Create(30, 300, 295, "sldWide", 0);
    kit::AddGadget(wide);
    wide->SetMax(1000);
    wide->SetGadgetColor(160, 160, 160);
    canvas.Clear();
    Frame();
    const kit::Color tick = kit::Shade({160, 160, 160}, 150);
    float covered = 0;
    int rects = 0;
    for (const auto& call : canvas.Of(fake::DrawCall::Rect)) {
        // Only rectangles in the tick shade that start at the tick row are counted.
        if (call.state.r != tick.r || call.y1 != 300 + wide->Height() - kit.GetSkin().sliderTickLength) continue;
        ++rects;
        covered += call.x2;
    }
    EXPECT_LE(rects, 3);
    // 1001 steps over a travel of 295 minus the button width fill every pixel from the first mark
    // to the last, so the marks must join into a few rectangles that cover travel + 1 pixels.
    EXPECT_EQ(covered, 295 - ButtonWidth() + 1) << "a mark on every pixel of the travel";
}

TEST_F(SliderTest, AVerticalSliderRunsDownAndUsesUpAndDown) {
    auto* v = kit::Slider::Create(600, 100, 100 + ButtonWidth(), "sldV", 1);
    kit::AddGadget(v);
    v->SetMax(100);
    // On its side the slider swaps its sizes: the skin's height becomes its width, and its length
    // becomes its height.
    EXPECT_EQ(v->Width(), kit.GetSkin().sliderHeight);
    EXPECT_EQ(v->Height(), 100 + ButtonWidth());
    input.MoveTo(600 + v->Width() / 2, 100 + ButtonWidth() / 2);
    input.ButtonDown(1);
    Frame();
    input.MoveTo(600 + v->Width() / 2, 100 + 40 + ButtonWidth() / 2);
    Frame();
    Release();
    // A travel of 100 units over a range of 0..100 makes each unit one value, so dragging 40 units
    // down gives 40.
    EXPECT_EQ(v->GetValue(), 40);
    Key(Down);
    EXPECT_EQ(v->GetValue(), 41);
    Key(Up);
    Key(Up);
    Key(Left);
    // Down adds 1 to reach 41, each Up takes 1 away, and Left does nothing on a vertical slider,
    // which leaves 39.
    EXPECT_EQ(v->GetValue(), 39);
}

}  // namespace
}  // namespace kittest
