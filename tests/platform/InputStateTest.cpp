#include "platform/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Keys.h"

namespace {

using plat::InputState;
using plat::KeyStroke;
namespace vk = plat::vk;

TEST(InputState, HitsCountPressesUntilReadAndIgnoreAutoRepeat) {
    InputState in;
    in.KeyPressed(vk::KeyC, false);
    in.KeyPressed(vk::KeyC, true);  // held long enough for the system to repeat it
    in.KeyPressed(vk::KeyC, true);
    in.KeyReleased(vk::KeyC);
    in.EndOfEvents();
    // Nobody reads C in this frame: the count waits and grows with the next press.
    in.KeyPressed(vk::KeyC, false);
    in.KeyReleased(vk::KeyC);
    in.EndOfEvents();
    in.EndOfEvents();
    EXPECT_EQ(in.KeyHit(vk::KeyC), 2);
    EXPECT_EQ(in.KeyHit(vk::KeyC), 0);
    EXPECT_EQ(in.KeyHit(vk::KeyV), 0);

    in.ButtonPressed(1);
    in.ButtonReleased(1);
    in.ButtonPressed(1);
    in.EndOfEvents();
    EXPECT_EQ(in.MouseHit(1), 2);
    EXPECT_EQ(in.MouseHit(1), 0);
    EXPECT_EQ(in.MouseHit(2), 0);
}

TEST(InputState, PressAndReleaseInsideOneFrameReadsDownForThatFrameOnly) {
    InputState in;
    in.KeyPressed(vk::KeyP, false);
    in.KeyReleased(vk::KeyP);
    in.ButtonPressed(2);
    in.ButtonReleased(2);
    EXPECT_FALSE(in.KeyDown(vk::KeyP)) << "the frame's state is fixed only when the pump ends";
    in.EndOfEvents();
    EXPECT_TRUE(in.KeyDown(vk::KeyP));
    EXPECT_TRUE(in.MouseDown(2));
    in.EndOfEvents();
    EXPECT_FALSE(in.KeyDown(vk::KeyP));
    EXPECT_FALSE(in.MouseDown(2));
}

TEST(InputState, HeldKeyReadsDownInExactlyTheFramesThatSawItHeld) {
    // Released after N frames, then more frames: down in exactly N, whenever the release lands.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        InputState in;
        in.KeyPressed(vk::Down, false);
        in.ButtonPressed(1);
        int keyFrames = 0, buttonFrames = 0;
        for (int frame = 0; frame < n + 3; ++frame) {
            if (frame == n) {
                in.KeyReleased(vk::Down);
                in.ButtonReleased(1);
            }
            in.EndOfEvents();
            keyFrames += in.KeyDown(vk::Down);
            buttonFrames += in.MouseDown(1);
        }
        EXPECT_EQ(keyFrames, n);
        EXPECT_EQ(buttonFrames, n);
        EXPECT_FALSE(in.KeyDown(vk::Up));
    }
}

TEST(InputState, SecondClickInTheFrameAfterTheFirstIsNotJoinedToItIntoOneHold) {
    // Frame 1 sees the first click's press; its release and a second press (and perhaps that
    // one's release) reach the next pump together. Read as down in both frames, the two clicks
    // would make one hold, and the plot would be dragged from the first click to the second.
    for (bool secondReleased : {false, true}) {
        SCOPED_TRACE(secondReleased);
        InputState in;
        in.ButtonPressed(1);
        in.EndOfEvents();
        ASSERT_TRUE(in.MouseDown(1));
        in.ButtonReleased(1);
        in.ButtonPressed(1);
        if (secondReleased) in.ButtonReleased(1);
        in.EndOfEvents();
        EXPECT_FALSE(in.MouseDown(1)) << "the first click's release is seen";
        EXPECT_FALSE(in.Quiet());
        in.EndOfEvents();
        EXPECT_TRUE(in.MouseDown(1)) << "the second press is seen in the next frame";
        EXPECT_FALSE(in.Quiet());
        in.EndOfEvents();
        EXPECT_EQ(in.MouseDown(1), !secondReleased);
        EXPECT_EQ(in.MouseHit(1), 2);
    }
}

TEST(InputState, SideSpecificModifierAlsoDrivesItsGenericCode) {
    struct Case {
        int side, otherSide, generic;
    };
    const Case cases[] = {
        {vk::LControl, vk::RControl, vk::Control}, {vk::RControl, vk::LControl, vk::Control},
        {vk::LShift, vk::RShift, vk::Shift},       {vk::RShift, vk::LShift, vk::Shift},
        {vk::LAlt, vk::RAlt, vk::Alt},             {vk::RAlt, vk::LAlt, vk::Alt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        InputState in;
        in.KeyPressed(c.side, false);
        in.KeyPressed(c.side, true);
        in.EndOfEvents();
        EXPECT_TRUE(in.KeyDown(c.side));
        EXPECT_TRUE(in.KeyDown(c.generic));
        EXPECT_FALSE(in.KeyDown(c.otherSide));
        EXPECT_EQ(in.KeyHit(c.side), 1);
        EXPECT_EQ(in.KeyHit(c.generic), 1);
        EXPECT_EQ(in.KeyHit(c.otherSide), 0);

        // Both sides held: the generic key stays down until the last one is released.
        in.KeyPressed(c.otherSide, false);
        in.KeyReleased(c.side);
        in.EndOfEvents();
        in.EndOfEvents();
        EXPECT_TRUE(in.KeyDown(c.generic));
        EXPECT_FALSE(in.KeyDown(c.side));
        in.KeyReleased(c.otherSide);
        in.EndOfEvents();
        in.EndOfEvents();
        EXPECT_FALSE(in.KeyDown(c.generic));
        EXPECT_EQ(in.KeyHit(c.generic), 1) << "the second side's press";
    }
}

TEST(InputState, QuickChordCountsWithControlWhereverTheFrameBoundaryFalls) {
    // `xdotool key ctrl+c` sends its four events a few milliseconds apart; a frame boundary can
    // fall between any two of them. Where it falls right after Control's press, the next frame
    // sees Control released and not pressed again, so a frame-wide "is Control down" would miss
    // the chord; what counts is that Control was held when C went down.
    for (int boundary = 0; boundary <= 4; ++boundary) {
        SCOPED_TRACE(boundary);
        InputState in;
        int hits = 0;
        auto frame = [&] {
            in.EndOfEvents();
            hits += in.ControlKeyHit(vk::KeyC);
        };
        int step = 0;
        auto maybeFrame = [&] {
            if (step++ == boundary) frame();
        };
        maybeFrame();
        in.KeyPressed(vk::LControl, false);
        maybeFrame();
        in.KeyPressed(vk::KeyC, false);
        maybeFrame();
        in.KeyReleased(vk::KeyC);
        maybeFrame();
        in.KeyReleased(vk::LControl);
        maybeFrame();
        frame();
        frame();
        EXPECT_EQ(hits, 1);
        EXPECT_FALSE(in.KeyDown(vk::LControl));
        EXPECT_FALSE(in.KeyDown(vk::KeyC));
    }
}

TEST(InputState, OnlyPressesMadeWhileControlWasHeldCountWithControl) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> events;  // (key, true: pressed / false: released)
        int withControl;
    };
    const Case cases[] = {
        {"a letter typed alone", {{vk::KeyP, true}, {vk::KeyP, false}}, 0},
        {"typed, then Control alone", {{vk::KeyP, true}, {vk::KeyP, false}, {vk::LControl, true}}, 0},
        {"Control after the letter is down", {{vk::KeyP, true}, {vk::RControl, true}, {vk::KeyP, false}}, 0},
        {"with left Control", {{vk::LControl, true}, {vk::KeyP, true}, {vk::KeyP, false}}, 1},
        {"with right Control, twice",
         {{vk::RControl, true}, {vk::KeyP, true}, {vk::KeyP, false}, {vk::KeyP, true}}, 2},
        {"Control let go first",
         {{vk::LControl, true}, {vk::LControl, false}, {vk::KeyP, true}}, 0},
        {"one side let go, the other held",
         {{vk::LControl, true}, {vk::RControl, true}, {vk::LControl, false}, {vk::KeyP, true}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState in;
        for (auto [key, down] : c.events) down ? in.KeyPressed(key, false) : in.KeyReleased(key);
        in.KeyPressed(vk::KeyP, true);  // an auto-repeat is never a hit
        in.EndOfEvents();
        EXPECT_EQ(in.ControlKeyHit(vk::KeyP), c.withControl);
        // Reading drops the presses made without Control as well: nothing is left for later.
        in.KeyPressed(vk::LControl, false);
        in.EndOfEvents();
        EXPECT_EQ(in.ControlKeyHit(vk::KeyP), 0);
        EXPECT_EQ(in.KeyHit(vk::KeyP), 0);
    }
    // A plain read of the hits takes those made with Control too.
    InputState in;
    in.KeyPressed(vk::LControl, false);
    in.KeyPressed(vk::KeyC, false);
    in.EndOfEvents();
    EXPECT_EQ(in.KeyHit(vk::KeyC), 1);
    EXPECT_EQ(in.ControlKeyHit(vk::KeyC), 0);
    EXPECT_EQ(in.ControlKeyHit(vk::Control), 0) << "Control's own press is not made with Control";
}

TEST(InputState, WheelChangeIsTakenByReadingWhileThePositionAccumulates) {
    InputState in;
    in.WheelTurned(2);
    in.WheelTurned(-1);
    in.EndOfEvents();
    EXPECT_EQ(in.MouseZ(), 1);
    EXPECT_EQ(in.MouseZSpeed(), 1);
    EXPECT_EQ(in.MouseZSpeed(), 0);
    EXPECT_EQ(in.MouseZ(), 1) << "reading the change leaves the position alone";

    in.WheelTurned(-3);
    in.EndOfEvents();
    in.WheelTurned(-1);  // not read in between: both frames' notches add up
    in.EndOfEvents();
    EXPECT_EQ(in.MouseZSpeed(), -4);
    EXPECT_EQ(in.MouseZ(), -3);
}

TEST(InputState, KeyStrokesKeepTheOrderOfPressesAndTextWithTheModifiersOfTheirMoment) {
    InputState in;
    in.KeyPressed(vk::KeyA, false);
    in.TextTyped("a");
    in.KeyPressed(vk::LShift, false);
    in.KeyPressed(vk::KeyX, false);
    in.TextTyped("X");
    in.KeyPressed(vk::KeyX, true);
    in.TextTyped("X");
    in.TextTyped("");  // nothing typed: nothing to hand on
    in.KeyReleased(vk::LShift);
    in.KeyPressed(vk::RControl, false);
    in.KeyPressed(vk::RAlt, false);
    in.KeyPressed(vk::Backspace, false);
    in.KeyReleased(vk::RControl);
    in.TextTyped("\xC3\xA9");  // é
    in.EndOfEvents();

    const std::vector<KeyStroke> strokes = in.TakeKeyStrokes();
    struct Expected {
        KeyStroke::Kind kind;
        int vk;
        bool repeat;
        const char* text;
        const char* mods;  // s, c, a: Shift, Control, Alt held
    };
    const Expected expected[] = {
        {KeyStroke::Press, vk::KeyA, false, "", ""}, {KeyStroke::Text, 0, false, "a", ""},
        {KeyStroke::Press, vk::Shift, false, "", "s"},  // the generic code, as a key message has it
        {KeyStroke::Press, vk::KeyX, false, "", "s"}, {KeyStroke::Text, 0, false, "X", "s"},
        {KeyStroke::Press, vk::KeyX, true, "", "s"},  {KeyStroke::Text, 0, false, "X", "s"},
        {KeyStroke::Press, vk::Control, false, "", "c"},
        {KeyStroke::Press, vk::Alt, false, "", "ca"},
        {KeyStroke::Press, vk::Backspace, false, "", "ca"},
        {KeyStroke::Text, 0, false, "\xC3\xA9", "a"},
    };
    ASSERT_EQ(strokes.size(), std::size(expected));
    for (size_t i = 0; i < strokes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strokes[i].kind, expected[i].kind);
        EXPECT_EQ(strokes[i].vk, expected[i].vk);
        EXPECT_EQ(strokes[i].repeat, expected[i].repeat);
        EXPECT_EQ(strokes[i].text, expected[i].text);
        const std::string mods = std::string(strokes[i].shift ? "s" : "") +
                                 (strokes[i].control ? "c" : "") + (strokes[i].alt ? "a" : "");
        EXPECT_EQ(mods, expected[i].mods);
    }
    EXPECT_TRUE(in.TakeKeyStrokes().empty());
}

TEST(InputState, LosingTheKeyboardForgetsWhatWasDownButKeepsHits) {
    InputState in;
    in.KeyPressed(vk::LControl, false);
    in.ButtonPressed(1);
    in.EndOfEvents();
    // Ctrl+P opened a dialog; Control was let go inside it, so its release never came.
    in.KeyPressed(vk::KeyP, false);
    in.ReleaseAll();
    in.KeyPressed(vk::KeyX, false);  // typed after the window got the keyboard back
    in.EndOfEvents();
    EXPECT_FALSE(in.KeyDown(vk::LControl));
    EXPECT_FALSE(in.KeyDown(vk::Control));
    EXPECT_FALSE(in.MouseDown(1));
    EXPECT_FALSE(in.KeyDown(vk::KeyP));
    EXPECT_TRUE(in.KeyDown(vk::KeyX));
    EXPECT_EQ(in.KeyHit(vk::KeyP), 1);
    EXPECT_EQ(in.KeyHit(vk::LControl), 1);
}

TEST(InputState, PointerCloseRequestAndOutOfRangeCodes) {
    InputState in;
    in.PointerMoved(499, 12);
    in.PointerMoved(-3, 600);
    in.CloseRequested();
    in.KeyPressed(0, false);     // a key without a code
    in.KeyPressed(-5, false);
    in.KeyPressed(4000, false);
    in.ButtonPressed(0);
    in.ButtonPressed(99);
    in.EndOfEvents();
    EXPECT_EQ(in.MouseX(), -3);
    EXPECT_EQ(in.MouseY(), 600);
    EXPECT_TRUE(in.AppTerminate());
    EXPECT_FALSE(in.AppTerminate());
    EXPECT_TRUE(in.TakeKeyStrokes().empty());
    EXPECT_FALSE(in.KeyDown(-5));
    EXPECT_FALSE(in.KeyDown(4000));
    EXPECT_EQ(in.KeyHit(4000), 0);
    EXPECT_EQ(in.MouseHit(99), 0);
    EXPECT_FALSE(in.MouseDown(0));
}

TEST(InputState, QuietOnlyWhenAPollBroughtNothingAndNothingReadsDown) {
    struct Case {
        const char* what;
        void (*event)(InputState&);
    };
    const Case cases[] = {
        {"a key pressed and let go", [](InputState& in) { in.KeyPressed(vk::KeyA, false), in.KeyReleased(vk::KeyA); }},
        {"an auto-repeat and the release", [](InputState& in) { in.KeyPressed(vk::KeyA, true), in.KeyReleased(vk::KeyA); }},
        {"a release alone", [](InputState& in) { in.KeyReleased(vk::KeyA); }},
        {"text", [](InputState& in) { in.TextTyped("x"); }},
        {"a click", [](InputState& in) { in.ButtonPressed(1), in.ButtonReleased(1); }},
        {"a button let go", [](InputState& in) { in.ButtonReleased(2); }},
        {"the pointer moved", [](InputState& in) { in.PointerMoved(3, 4); }},
        {"the wheel", [](InputState& in) { in.WheelTurned(-1); }},
        {"the keyboard lost", [](InputState& in) { in.ReleaseAll(); }},
    };
    for (const Case& c : cases) {
        InputState in;
        in.EndOfEvents();
        EXPECT_TRUE(in.Quiet()) << c.what;
        c.event(in);
        EXPECT_TRUE(in.Quiet()) << c.what << ": decided at the end of the events";
        in.EndOfEvents();
        EXPECT_FALSE(in.Quiet()) << c.what;
        in.EndOfEvents();
        EXPECT_TRUE(in.Quiet()) << c.what << ": the poll after";
    }

    // The pointer reported where it already was is nothing new.
    InputState in;
    in.PointerMoved(3, 4);
    in.EndOfEvents();
    in.PointerMoved(3, 4);
    in.EndOfEvents();
    EXPECT_TRUE(in.Quiet());

    // Held: a key or button stays loud without any further event, until it is let go.
    in.KeyPressed(vk::Shift, false);
    in.EndOfEvents();
    in.EndOfEvents();
    EXPECT_FALSE(in.Quiet()) << "Shift held";
    in.KeyReleased(vk::Shift);
    in.ButtonPressed(1);
    in.EndOfEvents();
    in.EndOfEvents();
    EXPECT_FALSE(in.Quiet()) << "button held";
    in.ButtonReleased(1);
    in.EndOfEvents();
    in.EndOfEvents();
    EXPECT_TRUE(in.Quiet());

    // A close request is loud until the program has read it.
    in.CloseRequested();
    in.EndOfEvents();
    in.EndOfEvents();
    EXPECT_FALSE(in.Quiet());
    EXPECT_TRUE(in.AppTerminate());
    in.EndOfEvents();
    EXPECT_TRUE(in.Quiet());
}

}  // namespace
