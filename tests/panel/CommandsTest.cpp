// Ctrl+C, Ctrl+V, Ctrl+P and F1 with a fake clipboard, fake dialogs and captured output.
#include <filesystem>
#include <fstream>

#include "app/AppFixture.h"
#include "panel/TextRules.h"
#include "gfx/PngFile.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole application fixture, whose fake clipboard, dialogs and output lines each test
// reads after scripted frames.
class CommandsTest : public AppTest {
protected:
    // Control is held across exactly one frame, so that frame sees the modifier and the letter
    // together. The release happens after the frame and lands in whatever frame the test runs
    // next.
    void Chord(int control, int letter) {
        rig.input.Press(control);
        rig.input.Tap(letter);
        Frame();
        rig.input.Release(control);
    }
};

// Characters 0 to 4 of "sqrt(x)" select "sqrt". The copy both fills the clipboard and prints it
// after the "Added Clip: " prefix.
TEST_F(CommandsTest, CopyPutsTheSelectionOnTheClipboardAndPrintsIt) {
    Select(gui().txtExpr[2], "sqrt(x)", 0, 4);
    ASSERT_EQ(gui().txtExpr[2]->GetSelection(), "sqrt");
    Chord(plat::vk::RControl, plat::vk::KeyC);
    EXPECT_EQ(rig.clipboards.text, "sqrt");
    EXPECT_EQ(rig.out.lines.back(), "Added Clip: sqrt");
}

// A focused expression box with no selection still copies, emptying the clipboard and printing an
// empty clip. A focused Min box also empties the clipboard but prints nothing.
TEST_F(CommandsTest, CopyWithoutSelectionOrFocusEmptiesTheClipboard) {
    rig.clipboards.text = "old";
    gui().txtExpr[0]->SetFocus();
    Chord(plat::vk::LControl, plat::vk::KeyC);
    EXPECT_EQ(rig.clipboards.text, "");
    EXPECT_EQ(rig.out.lines.back(), "Added Clip: ");
    rig.out.lines.clear();
    rig.clipboards.text = "old";
    gui().txtMin[0]->SetFocus();
    Chord(plat::vk::LControl, plat::vk::KeyC);
    EXPECT_EQ(rig.clipboards.text, "");
    EXPECT_TRUE(rig.out.lines.empty());
}

// A copy the clipboard cannot offer whole (on the desktop: no memory for it, the selection not to
// be had) says nothing, and the clipboard keeps its text for the next paste.
TEST_F(CommandsTest, ACopyThatCannotBeOfferedPrintsNothingAndKeepsTheClipboard) {
    // With refusing set, the fake clipboard declines the offer. The paste that follows over the
    // full 0 to 7 selection reads "old", which shows the failed copy left the clipboard as it was.
    rig.clipboards.text = "old";
    rig.clipboards.refusing = true;
    Select(gui().txtExpr[2], "sqrt(x)", 0, 4);
    rig.out.lines.clear();
    Chord(plat::vk::LControl, plat::vk::KeyC);
    EXPECT_TRUE(rig.out.lines.empty());
    EXPECT_EQ(rig.clipboards.text, "old");
    Select(gui().txtExpr[2], "sqrt(x)", 0, 7);
    Chord(plat::vk::LControl, plat::vk::KeyV);
    EXPECT_EQ(gui().txtExpr[2]->GetText(), "old");
    EXPECT_EQ(rig.out.lines, std::vector<std::string>{"pasted Clip: old"});
}

// The first Ctrl+V of a run brings the clipboard into being and pastes at once.
TEST_F(CommandsTest, EveryPasteFromTheFirstOnInsertsCleanedText) {
    // The box receives " +sin(x)" after the cursor at 1, without the newline and '#', while the
    // printed line carries the clipboard text as it was.
    kit::TextBox* box = gui().txtExpr[3];
    box->SetText("x");
    box->SetFocus();
    box->SetCursorPosition(1);
    rig.clipboards.text = " +sin(x)\n#";
    Chord(plat::vk::LControl, plat::vk::KeyV);
    EXPECT_EQ(box->GetText(), "x +sin(x)");
    EXPECT_EQ(rig.out.lines, std::vector<std::string>{"pasted Clip:  +sin(x)\n#"});
    // created counts clipboard objects. The second paste reuses the first, and Expr[3] keeps its
    // default because pasting only edits the box.
    EXPECT_EQ(rig.clipboards.created, 1);
    Chord(plat::vk::LControl, plat::vk::KeyV);
    EXPECT_EQ(box->GetText(), "x +sin(x) +sin(x)");
    EXPECT_EQ(rig.out.lines.size(), 2u);
    EXPECT_EQ(rig.clipboards.created, 1) << "one clipboard for the whole run";
    EXPECT_EQ(exprs().Expr[3], "exp(-x*x*2)/1") << "a paste commits nothing";
}

// Bytes that are not UTF-8 are printed as U+FFFD, one per byte; the box gets the cleaned text.
TEST_F(CommandsTest, APasteThatIsNotUtf8IsPrintedAsValidUtf8) {
    kit::TextBox* box = gui().txtExpr[0];
    box->SetText("");
    box->SetFocus();
    rig.clipboards.text = "x\xff+\xc3(1\xe2\x82)\xc3\xa9";
    Chord(plat::vk::LControl, plat::vk::KeyV);
    // Only ASCII expression characters reach the box, so it holds x+(1). The printed line differs
    // from the clipboard only where bytes were replaced.
    EXPECT_EQ(box->GetText(), "x+(1)");
    EXPECT_EQ(rig.out.lines, std::vector<std::string>{
        "pasted Clip: x\xef\xbf\xbd+\xef\xbf\xbd(1\xef\xbf\xbd\xef\xbf\xbd)\xc3\xa9"});
}

// An unreadable clipboard leaves box, selection and output alone. An empty one that can be read
// replaces the "sin" selection with nothing, leaving "(x)".
TEST_F(CommandsTest, AClipboardThatCannotBeReadChangesNothing) {
    kit::TextBox* box = gui().txtExpr[1];
    Select(box, "sin(x)", 0, 3);
    rig.clipboards.unreadable = true;
    rig.out.lines.clear();
    Chord(plat::vk::LControl, plat::vk::KeyV);
    EXPECT_EQ(box->GetText(), "sin(x)");
    EXPECT_EQ(box->GetSelection(), "sin");
    EXPECT_TRUE(rig.out.lines.empty());
    // An empty clipboard, by contrast, is pasted: the selection goes.
    rig.clipboards.unreadable = false;
    rig.clipboards.text = "";
    Chord(plat::vk::LControl, plat::vk::KeyV);
    EXPECT_EQ(box->GetText(), "(x)");
    EXPECT_EQ(rig.out.lines, std::vector<std::string>{"pasted Clip: "});
}

// The typed text contains 'p' and 'v'. If their bare key presses were remembered, the later Ctrl+C
// frame could also save or paste; only the copy line, no dialog request and an unchanged box pass
// the test.
TEST_F(CommandsTest, LettersTypedWithoutControlNeverRunACommandLater) {
    rig.clipboards.text = "1";
    kit::TextBox* box = gui().txtExpr[0];
    box->SetText("");
    box->SetFocus();
    // Typed as a keyboard delivers it: a press of each letter's key, then its text.
    for (char c : std::string("exp(x)*v")) {
        // Only lowercase letters have a key tap, found by offset from KeyA, so 'e' is KeyA + 4.
        // Brackets and '*' arrive as text alone.
        if (c >= 'a' && c <= 'z') rig.input.Tap(plat::vk::KeyA + (c - 'a'));
        rig.input.Type(std::string(1, c));
        Frame();
    }
    // Two more frames let the panel handle the last key before the text is checked.
    Frames(2);
    ASSERT_EQ(box->GetText(), "exp(x)*v");
    Select(box, box->GetText(), 0, 8);
    rig.out.lines.clear();
    Chord(plat::vk::LControl, plat::vk::KeyC);
    Frame();
    // The p and v typed earlier neither save nor paste.
    EXPECT_EQ(rig.out.lines, std::vector<std::string>{"Added Clip: exp(x)*v"});
    EXPECT_TRUE(rig.dialogs.requests.empty());
    EXPECT_EQ(box->GetText(), "exp(x)*v");
}

// In the split case the second frame no longer sees Control held, yet the copy must still fire. So
// the command cannot depend on Control being down at the end of a frame.
TEST_F(CommandsTest, QuickChordCopiesWhereverTheFrameBoundaryFalls) {
    // All four events of `xdotool key ctrl+c` between two frames, or Control's press in one frame
    // and the rest in the next, which then no longer sees Control held.
    for (bool splitAfterControl : {false, true}) {
        SCOPED_TRACE(splitAfterControl);
        Select(gui().txtExpr[4], "cos(x)", 0, 3);
        rig.out.lines.clear();
        rig.input.Press(plat::vk::LControl);
        if (splitAfterControl) Frame();
        rig.input.Tap(plat::vk::KeyC);
        rig.input.Release(plat::vk::LControl);
        Frame();
        EXPECT_EQ(rig.out.lines, std::vector<std::string>{"Added Clip: cos"});
    }
}

TEST_F(CommandsTest, SaveWritesThePlotSquareOnlyForAPngExtension) {
    // A directory per process keeps parallel runs apart. It is removed at the end.
    fs::path dir = fs::temp_directory_path() / ("cm-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // answer is the path the fake save dialog returns, and saved says whether the file should
    // exist and "Saved" be printed. Only a final lowercase "png" extension saves; "PNG",
    // ".png.bak", no extension, empty and blank answers write nothing.
    struct Case { std::string answer; bool saved; };
    const Case cases[] = {
        {(dir / "plot.png").string(), true},
        {(dir / "upper.PNG").string(), false},
        {(dir / "twice.png.bak").string(), false},
        {(dir / "none").string(), false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        rig.out.lines.clear();
        rig.dialogs.answers.push_back(c.answer);
        Chord(plat::vk::LControl, plat::vk::KeyP);
        // Every chord must open the dialog with this fixed title, filter, save mode and start
        // folder.
        ASSERT_FALSE(rig.dialogs.requests.empty());
        const auto& r = rig.dialogs.requests.back();
        EXPECT_EQ(r.title, "Save Image");
        EXPECT_EQ(r.filter, "Image File:png");
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.path, "/opt/curvemill/");
        EXPECT_EQ(rig.out.lines, c.saved ? std::vector<std::string>{"Saved"} : std::vector<std::string>{}) << c.answer;
        // Empty and blank answers are not paths, so they are not looked up on disk.
        if (!c.answer.empty() && c.answer != "   ") {
            EXPECT_EQ(fs::exists(c.answer), c.saved) << c.answer;
        }
    }
    // 500 by 500 is the plot square that lies left of the panel, which starts at x 500.
    gfx::Image saved = gfx::ReadPng((dir / "plot.png").string());
    EXPECT_EQ(saved.width, 500);
    EXPECT_EQ(saved.height, 500);
    // The grab came before the panel was drawn.
    bool grabbedBeforePanel = false;
    // The scan stops at the first image draw, so only a grab recorded before it counts.
    for (const auto& c : rig.canvas.calls) {
        if (c.op == fake::DrawCall::Grab) grabbedBeforePanel = true;
        if (c.op == fake::DrawCall::Image) break;
    }
    EXPECT_TRUE(grabbedBeforePanel);
    fs::remove_all(dir);
}

// F1 opens help exactly once, as a notice, even while Control is held.
TEST_F(CommandsTest, HelpShowsThirtyFiveLinesEvenWithControlHeld) {
    rig.input.Press(plat::vk::LControl);
    rig.input.Tap(plat::vk::F1);
    Frame();
    ASSERT_EQ(rig.dialogs.notices.size(), 1u);
    const std::string& text = rig.dialogs.notices[0];
    EXPECT_EQ(text.size(), 193u);
    // The text is split on '\n' and the last piece is pushed after the loop, so 34 newlines give
    // 35 lines. A trailing newline would add an empty last line.
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') { lines.push_back(line); line.clear(); } else line += c;
    }
    lines.push_back(line);
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], " Operators:");
    EXPECT_EQ(lines[1], "/ + - * ^ ? < > = # ! $");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], " Functions:");
    EXPECT_EQ(lines[4], "sin");
    EXPECT_EQ(lines[30], "max");
    EXPECT_EQ(lines[31], "");
    EXPECT_EQ(lines[32], "Constants:");
    EXPECT_EQ(lines[34], "PI");
}

// DirectoryPart cuts at the last '/' or '\\' and keeps the separator only for a root or after a
// drive. Extension keeps its case and is empty when the final name has no dot or ends in one; a
// dot in a folder does not count. IndexFromName gives 0 for a name without a number.
TEST(TextRules, PathParts) {
    using textrules::DirectoryPart;
    using textrules::Extension;
    EXPECT_EQ(DirectoryPart("/opt/cm/curvemill"), "/opt/cm");
    EXPECT_EQ(DirectoryPart("curvemill"), "");
    EXPECT_EQ(DirectoryPart("/curvemill"), "/");
    EXPECT_EQ(DirectoryPart("C:\\curvemill.exe"), "C:\\");
    EXPECT_EQ(DirectoryPart("a\\b/c"), "a\\b");
    EXPECT_EQ(Extension("/x/plot.png"), "png");
    EXPECT_EQ(Extension("/x.d/plot"), "");
    EXPECT_EQ(Extension("plot."), "");
    EXPECT_EQ(Extension("a.b.PNG"), "PNG");
    EXPECT_EQ(textrules::IndexFromName("chkEnable7"), 7);
    EXPECT_EQ(textrules::IndexFromName("pnlMain"), 0);
}

}  // namespace
