// Fuzz target "input": arbitrary sequences of frames of keyboard, mouse, wheel and typed-text
// input driving the whole application (widget kit, panel, navigation, tracing) over the
// recording canvas, with the fake clipboard and dialogs.
//
// The input is a list of operations, each one byte followed by its arguments; operation 0 ends
// the frame. Pointer positions favour the places where something happens (the slot rows, the
// sliders, the parameter boxes, the plot square). Dialog answers never name a writable file. An
// input may start from a view that navigation reaches only after hundreds of frames.
//
// Checked after every frame: the invariants of CheckFrame (drawing state, a usable view, flags
// and error box in range); that a frame the program finds still, drawn all the same, draws the
// picture shown last (support/FrameCheck.h), with slots and parameters also changed behind the
// panel's back, which only the comparison of states can notice; and no crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "platform/Keys.h"
#include "support/AppRig.h"
#include "support/FrameCheck.h"

namespace {

// Bounds that keep one input within a fraction of a second: the frames it may run and the bytes
// it may have (typed text and pasted text come from these bytes).
constexpr std::size_t kMaxInputBytes = 4096;
constexpr int kMaxFrames = 300;
// Pasting a long clipboard again and again grows a box without end; past this many bytes the
// input has made its point and each further frame only costs time.
constexpr std::size_t kMaxBoxBytes = 8192;

using namespace plat::vk;

const int kKeys[] = {
    Enter, Backspace, Delete, Left, Right, Home, End, Up, Down, Tab, Shift, LShift, RShift,
    LControl, RControl, Control, Alt, LAlt, KeyC, KeyV, KeyX, KeyP, KeyR, KeyA, KeyZ, F1, Space,
    Key0, Key9, Period, Minus, Insert, PageUp, PageDown, Escape,
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Points of interest in client pixels: each slot's on box, expression box and bold box, the
// sliders and their Min and Max boxes, the error box, and spots of the plot square.
struct Point {
    int x, y;
};
Point Hotspot(int n) {
    const int row = n % 10;
    switch ((n / 10) % 8) {
        case 0: return {546, 30 * row + 11};                               // chkEnable
        case 1: return {580 + 35 * row, 30 * row + 10};                    // txtExpr
        case 2: return {975, 30 * row + 11};                               // chkBold
        case 3: return {535 + 29 * row, 308 + 30 * (row % 4) + 6};          // sldVar
        case 4: return {845 + 35 * (row % 2), 308 + 30 * (row % 4) + 5};   // txtMin, txtMax
        case 5: return {600 + 30 * row, 478};                              // txtError
        case 6: return {50 * row, 499 - 50 * row};                         // the plot square
        default: return {498 + row % 3, 250 + row};  // the border between plot and panel
    }
}

// Views at the far ends of what navigation reaches, most of them only after hundreds of frames
// (zooming out one step of 1.1 per frame takes about 920 frames from the start view to the
// widest), offered as starting points so that short inputs can navigate from there.
struct View {
    float scale, offsetX, offsetY;
};
const View kViews[] = {
    {3.09e38f, 0.0f, 0.0f},     {0.18f, 0.0f, 0.0f},         {5.0f, 3.0e38f, -3.0e38f},
    {3.09e38f, 3.0e38f, 3.0e38f}, {1.0e20f, -1.0e20f, 1.0e20f}, {0.2f, 1.0e-30f, 7.0f},
};

// What the save dialog answers: cancelled, not a PNG name, or PNG paths that cannot be written
// (a folder that is a device, a folder that does not exist), so that fuzzing never writes files.
const char* const kDialogAnswers[] = {
    "", "   ", "plot.txt", "/dev/null/plot.png", "/nonexistent-curvemill-folder/plot.png", "plot.PNG",
};

std::string BigText(fuzz::ByteStream& in) {
    // A long clipboard text built from a short pattern, so short inputs can paste long texts.
    const std::string pattern = in.Bytes(1 + in.Byte() % 8);
    const std::size_t repeats = 1 + in.Word() % 512;
    std::string out;
    for (std::size_t k = 0; k < repeats; ++k) out += pattern;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;
    fuzz::ByteStream in(data, size);
    auto rig = std::make_unique<fake::AppRig>();
    auto application = std::make_unique<app::App>(rig->platform);
    app::App& app = *application;
    app.SetVerifyStillFrames(true);
    fake::StillPictureCheck stillPictures;
    fake::ScriptedInput& input = rig->input;

    auto boxesWithinBudget = [&]() {
        const tGui& gui = app.Gui;
        for (const kit::TextBox* box : gui.txtExpr)
            if (box->GetText().size() > kMaxBoxBytes) return false;
        for (int j = 0; j < expr::kParameters; ++j)
            if (gui.txtMin[j]->GetText().size() > kMaxBoxBytes || gui.txtMax[j]->GetText().size() > kMaxBoxBytes)
                return false;
        return true;
    };
    auto frame = [&]() -> bool {
        if (!boxesWithinBudget()) return false;
        rig->canvas.Clear();
        if (!app.Frame()) return false;
        fuzz::CheckFrame(app, *rig);
        const std::string still = stillPictures.After(app, *rig);
        fuzz::Require(still.empty(), still);
        return true;
    };

    int frames = 0;
    bool running = true;
    while (running && !in.Empty() && frames < kMaxFrames) {
        const std::uint8_t op = in.Byte();
        switch (op % 16) {
            case 0:
                rig->clock.Advance(in.Byte() % 64 * 8);
                running = frame();
                ++frames;
                break;
            case 1: {
                // Anywhere, a little outside the window included.
                const int x = in.Word() % 1100 - 50;
                const int y = in.Word() % 600 - 50;
                input.MoveTo(x, y);
                break;
            }
            case 2: {
                const Point p = Hotspot(in.Byte());
                input.MoveTo(p.x, p.y);
                break;
            }
            case 3: {
                // A small step from where the pointer is, as a drag makes them.
                const int dx = static_cast<std::int8_t>(in.Byte());
                const int dy = static_cast<std::int8_t>(in.Byte());
                input.MoveTo(input.MouseX() + dx, input.MouseY() + dy);
                break;
            }
            case 4: input.ButtonDown(1 + in.Byte() % 3); break;
            case 5: input.ButtonUp(1 + in.Byte() % 3); break;
            case 6: input.Click(1 + in.Byte() % 3); break;
            case 7: input.Wheel(static_cast<std::int8_t>(in.Byte()) / 16); break;
            case 8: input.Tap(kKeys[in.Byte() % kKeyCount]); break;
            case 9: input.Press(kKeys[in.Byte() % kKeyCount]); break;
            case 10: input.Release(kKeys[in.Byte() % kKeyCount]); break;
            case 11: input.Tap(in.Byte()); break;  // any key code at all
            case 12: input.Type(in.Bytes(in.Byte() % 32)); break;
            case 13: {
                const std::uint8_t how = in.Byte();
                rig->clipboards.text = how % 2 ? BigText(in) : in.Bytes(how / 2);
                break;
            }
            case 14: {
                // A Control chord as a person makes it: Control held over a tapped letter.
                const int letters[] = {KeyC, KeyV, KeyP, KeyX};
                const std::uint8_t which = in.Byte();
                const int control = which & 4 ? RControl : LControl;
                input.Press(control);
                input.Tap(letters[which % 4]);
                running = frame();
                ++frames;
                input.Release(control);
                break;
            }
            default: {
                const std::uint8_t what = in.Byte() % 16;
                if (what == 0) {
                    input.Close();
                } else if (what <= 6) {
                    rig->dialogs.answers.push_back(kDialogAnswers[what - 1]);
                } else if (what <= 12) {
                    const View& view = kViews[what - 7];
                    app.Graph.Scale = view.scale;
                    app.Graph.Offset[0] = view.offsetX;
                    app.Graph.Offset[1] = view.offsetY;
                } else {
                    // Behind the panel's back: a bold flag, an on/off flag or a parameter.
                    const int slot = frames % expr::kSlots;
                    if (what == 13) app.Exprs.Bold[slot] = 1.0f - app.Exprs.Bold[slot];
                    if (what == 14) app.Exprs.Enable[slot] = 1 - app.Exprs.Enable[slot];
                    if (what == 15) *tGui::Parameters()[slot % expr::kParameters] += 0.25;
                }
                break;
            }
        }
    }
    // Two more frames take the events the last one raised and the releases made after it.
    for (int k = 0; running && k < 2; ++k) running = frame();
    return 0;
}
