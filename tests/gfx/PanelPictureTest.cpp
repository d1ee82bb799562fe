// The control panel as the window shows it, against its construction tables: slot labels, enable
// and bold boxes in the slot colours, the default expressions in their boxes, the parameter rows
// and the error row; a typed text reaching a box; Tab and Shift+Tab moving the focus outline; the
// tips of the Min and Max boxes after half a second of rest; and a working panel when the skin
// folder is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScreenLook.h"
#include "platform/ResourcePath.h"
#include "support/TempFolder.h"

namespace {

using look::Area;
using look::Rgb;

const char* const kDefaults[10] = {"x", "x*x", "sqrt(x)", "exp(-x*x*2)/1", "1-tanh(x*x*3)", "(b*x)*Exp(1.0-b*x)",
                                   "(0.121808*x + 2.47731/(x + 2.86611/x))",
                                   "(abs(((0.5)+(x*(0.5))))-abs(((0.5)-(x*(0.5)))))", "0.5*sin(x*4)/x",
                                   "atan(f1(x)*4)/x/1.608"};
const Rgb kFocus{170, 170, 170};
const Rgb kBlack{0, 0, 0};

// Areas (window pixels) of slot row i's parts. The label stands one pixel into the panel, level
// with the enable box; the bold box's area reaches past the window's edge, which cuts it; its
// "B" is drawn 11 pixels in. The expression box's text starts 4 pixels in (border and padding),
// one cell of the panel font's advance per character.
struct SlotRow {
    Area label, enable, bold, boldLabel, exprInside;
    int textX, textY;
};

SlotRow RowOf(tGui& gui, int i) {
    const int panelX = gui.Panel->ClientArea().x;
    const Area enable = look::AreaOf(gui.chkEnable[i]), bold = look::AreaOf(gui.chkBold[i]);
    const Area expr = look::AreaOf(gui.txtExpr[i]);
    return {{panelX, enable.y, 40, 14},
            enable,
            bold,
            {bold.x + 11, bold.y, 17, 10},
            {expr.x + 2, expr.y + 2, expr.w - 4, expr.h - 2},
            expr.x + 4,
            expr.y + 2};
}

Area PanelArea(tGui& gui) { return look::AreaOf(gui.Panel); }

// Each label and both boxes in the slot's colour, the "B" of the bold box too; nothing of that
// colour in the label of the row above.
void CheckSlotRows(look::Screen& screen) {
    const gfx::Image& shot = screen.Shown();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const SlotRow row = RowOf(screen.Gui(), i), above = RowOf(screen.Gui(), (i + 9) % 10);
        const Rgb colour = screen.SlotColour(i);
        EXPECT_GE(look::Count(shot, row.label, colour), 30) << "label f" << i << "(x)";
        EXPECT_GE(look::Count(shot, row.enable, colour), 36) << "chkEnable" << i;
        EXPECT_GE(look::Count(shot, row.bold, colour), 60) << "chkBold" << i;
        EXPECT_GE(look::Count(shot, row.boldLabel, colour), 10) << "the B of chkBold" << i;
        EXPECT_EQ(look::Count(shot, above.label, colour), 0) << "the slot's colour in another row's label";
    }
}

// The focus outline goes around the widget and nowhere else: at least `least` of its pixels
// around the widget, at most `most` in the whole panel.
::testing::AssertionResult OutlineAround(look::Screen& screen, Area widget, int least, int most) {
    const int around = look::Count(screen.Shown(), widget.Grown(2), kFocus);
    const int panel = look::Count(screen.Shown(), PanelArea(screen.Gui()), kFocus);
    if (around >= least && panel <= most) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << around << " outline pixels around the widget, " << panel << " in the panel";
}

TEST(PanelPicture, RowsBoxesAndTextsFollowTheTables) {
    look::Screen screen;
    const gfx::Image& shot = screen.Shown();
    tGui& gui = screen.Gui();
    CheckSlotRows(screen);

    // Expression boxes: the width of each text (its white pixels' extent) is its length in cells
    // of the panel font, whose advance is found from the longest default text (slot 7); and every
    // character of every default text is drawn as the same picture wherever it occurs, different
    // characters as different pictures.
    int widths[10];
    for (int i = 0; i < 10; ++i) {
        int left = 1 << 30, right = -1;
        look::Each(shot, RowOf(gui, i).exprInside, [&](int x, int, Rgb c) {
            if (c == look::kWhite) left = std::min(left, x), right = std::max(right, x);
        });
        widths[i] = right < 0 ? 0 : right - left + 1;
    }
    const int n7 = int(std::string(kDefaults[7]).size());
    const int advance = (widths[7] + n7 - 1) / n7;
    ASSERT_GE(advance, 4) << "slot 7's text is " << widths[7] << " pixels wide";
    for (int i = 0; i < 10; ++i) {
        const int n = int(std::string(kDefaults[i]).size());
        EXPECT_TRUE(widths[i] > (n - 1) * advance && widths[i] <= n * advance)
            << "txtExpr" << i << "'s text is " << widths[i] << " pixels wide, not " << n << " characters of " << advance;
    }
    std::map<char, std::string> pictureOf;
    std::map<std::string, char> charOf;
    for (int i = 0; i < 10; ++i) {
        const SlotRow row = RowOf(gui, i);
        const std::string text = kDefaults[i];
        for (std::size_t k = 0; k < text.size(); ++k) {
            const std::string key = look::Key(shot, {row.textX + advance * int(k), row.textY, advance, 16});
            const char c = text[k];
            EXPECT_TRUE(!pictureOf.count(c) || pictureOf[c] == key) << "'" << c << "' looks different in slot " << i;
            EXPECT_TRUE(!charOf.count(key) || charOf[key] == c) << "'" << c << "' in slot " << i << " looks like '" << charOf[key] << "'";
            pictureOf[c] = key;
            charOf[key] = c;
        }
    }

    // Parameter rows: letters A to D, all different; Min boxes alike, Max boxes alike, Min unlike
    // Max, each a white box with a dark digit; a slider drawn in each row.
    const int panelX = gui.Panel->ClientArea().x;
    std::vector<std::string> letters, mins, maxes;
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE("parameter row " + std::to_string(j));
        const Area slider = look::AreaOf(gui.sldVar[j]);
        const Area letter{panelX + 10, slider.y + 5, 12, 12};
        const Area minBox = look::AreaOf(gui.txtMin[j]), maxBox = look::AreaOf(gui.txtMax[j]);
        const Area min{minBox.x, minBox.y, 30, 12}, max{maxBox.x, maxBox.y, 30, 12};
        EXPECT_GT(look::Count(shot, letter, look::kWhite), 0) << "no letter";
        EXPECT_GE(look::Count(shot, min, look::kWhite), 100);
        EXPECT_GT(look::Count(shot, min, kBlack), 0);
        EXPECT_GE(look::Count(shot, max, look::kWhite), 100);
        EXPECT_GT(look::Count(shot, max, kBlack), 0);
        EXPECT_GE(look::Colours(shot, slider).size(), 3u) << "no slider drawn";
        letters.push_back(look::Key(shot, letter));
        mins.push_back(look::Key(shot, min));
        maxes.push_back(look::Key(shot, max));
    }
    EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), 4u) << "the letters A to D";
    EXPECT_EQ(std::set<std::string>(mins.begin(), mins.end()).size(), 1u) << "the four Min boxes differ";
    EXPECT_EQ(std::set<std::string>(maxes.begin(), maxes.end()).size(), 1u) << "the four Max boxes differ";
    EXPECT_NE(mins[0], maxes[0]) << "the Min and Max boxes look alike";

    // Error row: an empty box in its colour, the "Error:" label beside it; no focus outline
    // before anything has the focus.
    const Area error = look::AreaOf(gui.txtError);
    EXPECT_GE(look::Count(shot, error, {64, 100, 64}), 4000);
    EXPECT_EQ(look::Count(shot, error, look::kWhite), 0) << "the error box is not empty";
    EXPECT_GT(look::Count(shot, {panelX + 18, error.y + 5, 40, 10}, look::kWhite), 0) << "no Error: label";
    EXPECT_EQ(look::Count(shot, PanelArea(gui), kFocus), 0) << "a focus outline before anything has the focus";

    // Typing: a click behind the text of txtExpr0, then "+1": the new characters look like the
    // "+" of slot 6's text and the "1" of slot 4's.
    screen.ClickBehind(gui.txtExpr[0]);
    const gfx::Image before = screen.Shown();
    screen.Type("+1");
    const SlotRow row0 = RowOf(gui, 0);
    EXPECT_EQ(look::Key(shot, {row0.textX + advance, row0.textY, advance, 16}), pictureOf['+']);
    EXPECT_EQ(look::Key(shot, {row0.textX + 2 * advance, row0.textY, advance, 16}), pictureOf['1']);
    EXPECT_NE(look::Key(shot, row0.exprInside), look::Key(before, row0.exprInside)) << "txtExpr0 did not change";
}

TEST(PanelPicture, TheFocusOutlineFollowsClicksTabAndShiftTab) {
    look::Screen screen;
    tGui& gui = screen.Gui();
    const int panelX = gui.Panel->ClientArea().x, panelY = gui.Panel->ClientArea().y;
    screen.ClickBehind(gui.txtExpr[0]);
    EXPECT_TRUE(OutlineAround(screen, look::AreaOf(gui.txtExpr[0]), 800, 900)) << "after the click into txtExpr0";
    screen.Key(plat::vk::Tab);
    EXPECT_TRUE(OutlineAround(screen, look::AreaOf(gui.chkBold[0]), 60, 75)) << "Tab to chkBold0";
    screen.Key(plat::vk::Tab);
    EXPECT_TRUE(OutlineAround(screen, look::AreaOf(gui.chkEnable[1]), 40, 48)) << "Tab to chkEnable1";
    screen.Chord(plat::vk::LShift, plat::vk::Tab);
    EXPECT_TRUE(OutlineAround(screen, look::AreaOf(gui.chkBold[0]), 60, 75)) << "Shift+Tab back to chkBold0";
    // The parameter rows follow the slot rows: a click on sldvar_0's button gives it the focus,
    // in its own focus colour (192, 192, 64), and Shift+Tab from there goes back to chkBold9.
    const Area slider = look::AreaOf(gui.sldVar[0]);
    screen.Click(slider.x + 4, slider.y + 8);
    screen.MovePointer(panelX + 490, panelY + 440);
    EXPECT_GE(look::Count(screen.Shown(), slider.Grown(2), {192, 192, 64}), 500) << "no focus outline around sldvar_0";
    EXPECT_EQ(look::Count(screen.Shown(), PanelArea(gui), kFocus), 0);
    screen.Chord(plat::vk::LShift, plat::vk::Tab);
    EXPECT_TRUE(OutlineAround(screen, look::AreaOf(gui.chkBold[9]), 60, 75)) << "Shift+Tab in sldvar_0 to chkBold9";
}

// Resting on a Min or Max box shows its tip below the pointer after half a second, not before;
// the two tips differ.
TEST(PanelPicture, TheMinAndMaxBoxesShowTheirTipsAfterHalfASecondOfRest) {
    look::Screen screen;
    tGui& gui = screen.Gui();
    const int panelX = gui.Panel->ClientArea().x, panelY = gui.Panel->ClientArea().y;
    std::vector<std::string> tips;
    for (kit::TextBox* box : {gui.txtMin[0], gui.txtMax[0]}) {
        const Area a = look::AreaOf(box);
        const int x = a.x + 15, y = gui.sldVar[0]->Bounds().y + 6;
        const Area tip{x, y + 16, 60, 24};
        screen.MovePointer(panelX + 490, panelY + 440);
        const gfx::Image before = screen.Shown();
        const std::string none = look::Key(before, tip);
        screen.rig.input.MoveTo(x, y);
        // 16 ms a frame: 29 frames are 464 ms of rest.
        for (int frame = 0; frame < 29; ++frame) {
            screen.Frame();
            ASSERT_EQ(look::Key(screen.Shown(), tip), none) << "a tip after " << 16 * (frame + 1) << " ms of rest";
        }
        screen.Frames(5);
        int differing = 0;
        const gfx::Image& shown = screen.Shown();
        look::Each(shown, tip, [&](int px, int py, Rgb c) { differing += !(c == look::At(before, px, py)); });
        EXPECT_GT(differing, 20) << "no tip after resting at (" << x << ", " << y << ")";
        tips.push_back(look::Key(shown, tip));
    }
    EXPECT_NE(tips[0], tips[1]) << "the Min and Max tips look alike";
}

// Without the skin folder the panel still works: same rows and colours, texts in the boxes, and a
// click on chkEnable0 switches slot 0 on; the panel looks different from the skinned one.
TEST(PanelPicture, WithoutTheSkinThePanelStillWorks) {
    namespace fs = std::filesystem;
    look::Screen skinned;
    const gfx::Image withSkin = skinned.Shown();
    const Area panel = PanelArea(skinned.Gui());

    const fs::path source = fs::current_path();
    testfiles::TempFolder folder;
    fs::create_directories(folder.Path() / "res");
    for (const char* font : {"res/coders_crux.ttf", "res/04B_03__.ttf"})
        fs::copy_file(source / font, folder.Path() / font);
    fs::current_path(folder.Path());
    struct Back {
        fs::path to;
        ~Back() { fs::current_path(to); }
    } back{source};
    if (plat::ResourcePath("res/Skin2", plat::ResourceKind::Folder) != "res/Skin2")
        GTEST_SKIP() << "a skin is installed where the program looks: the panel cannot go without one here";

    look::Screen screen;
    int differing = 0;
    look::Each(screen.Shown(), panel, [&](int x, int y, Rgb c) { differing += !(c == look::At(withSkin, x, y)); });
    EXPECT_GT(differing, 1000) << "the panel looks as with its skin";
    CheckSlotRows(screen);
    for (int i : {0, 6, 9})
        EXPECT_GT(look::Count(screen.Shown(), RowOf(screen.Gui(), i).exprInside, look::kWhite), 0)
            << "txtExpr" << i << " shows no text without the skin";
    screen.SwitchSlot(0);
    EXPECT_EQ(screen.Lines(), std::vector<std::string>{"1"});
    EXPECT_TRUE(look::Near(screen.Shown(), 104, 396, screen.SlotColour(0), 2, 10)) << "slot 0's curve is not drawn";
}

}  // namespace
