#pragma once
// The application: start-up in its fixed order, the three application objects, and the frame.
// This is the only place that knows all three records; each is handed what it uses when it is
// made.
#include <memory>
#include <optional>
#include <vector>

#include "app/FrameRateCounter.h"
#include "expr/tEval.h"
#include "kit/Context.h"
#include "kit/StateKey.h"
#include "panel/tGui.h"
#include "gfx/GlyphFont.h"
#include "app/Platform.h"
#include "plot/tGraph.h"

namespace app {

extern const char* const kTitle;  // "Curvemill  v0.3"

class App {
public:
    explicit App(plat::Platform& platform);

    // Escape and the close request are checked first; then one whole frame runs and is
    // presented. Returns false, without running a frame, once the user has asked to quit.
    //
    // A frame is a function of the state it starts from (everything CaptureState writes), the
    // input it takes and the clock (the frame-rate figure, the tip's timer). When the last drawn
    // frame took no input and left its state as it found it, a frame that again takes no input
    // from that same state, with the same figure and tip, would draw the same picture and leave
    // the same state: it is not run, and the canvas shows the last picture again instead. Where
    // the input can wait and the canvas paces its frames, the program then sleeps until input or
    // a window event comes or something is due (a tip's delay, a change of the frame-rate
    // figure); the paced frames that went by meanwhile are counted in the figure as if they had
    // run, and the frame after the wait is shown at once (StillWait.cpp).
    bool Frame();
    int Run();

    // For the tests and the fuzz targets: a still frame is run and drawn all the same, so that
    // its picture can be held against the one shown last; nothing waits.
    void SetVerifyStillFrames(bool on) { verifyStill_ = on; }
    // Whether the last Frame found the picture still: it was then not run, unless the canvas
    // could not show the last picture again or still frames are being verified.
    bool LastFrameStill() const { return lastStill_; }
    // For a loop that sleeps outside Frame through a still picture (the browser's), once it
    // wakes and before its next Frame: the frames `schedule` would have run meanwhile are counted
    // as the still wait counts them, and the next Frame is counted at the schedule's time for it,
    // not at the clock's reading, so that the frame-rate figure reads as a loop that kept waking.
    void WokeOutsideFrame(plat::FramePacer& schedule);

private:
    // Everything a frame's drawing and handling read, besides the input and the clock: the
    // committed texts, on/off and bold flags of every slot (a slot may call any other), the
    // parameters, the view, the panel's sampled pointer and drag, the whole widget kit, and the
    // drawing state the frame starts in (FrameState.cpp).
    void CaptureState(kit::StateKey& key) const;
    // In place of a still frame: shows the last picture again, and waits where it can (after a
    // wait, with the schedule given, for the next paced frame only). False when the canvas cannot
    // show it again and the frame must be drawn.
    bool ShowStillPicture(plat::FramePacer* afterWait);
    void WaitForChange(plat::FramePacer& pacer);
    // After a wait: counts the paced frames that went by before `now` and moves the schedule to
    // the first one not yet passed, which the frame after the wait stands for; returns its time.
    std::uint32_t CountFramesPassed(plat::FramePacer& pacer, std::uint32_t now);

    plat::Platform& platform_;
    // The last drawn frame, when it took no input and ended in the state it started from.
    struct StillFrame {
        bool known = false;
        kit::StateKey state;
        int rate = 0;
        bool tip = false;
    } still_;
    kit::StateKey before_, after_;  // this frame's, kept to be written again without allocating
    bool waited_ = false;       // the last Frame ended waiting
    std::optional<std::uint32_t> countNextAt_;  // set by WokeOutsideFrame
    bool lastStill_ = false;
    bool verifyStill_ = false;

public:
    std::vector<std::vector<int>> SlotColors;

private:
    // The start-up steps that come before the fonts: parameters, colour table.
    struct Startup { explicit Startup(App& app); } startup_;

public:
    // Member order is start-up order.
    std::unique_ptr<gfx::GlyphFont> SmallFont;
    std::unique_ptr<gfx::GlyphFont> PanelFont;
    kit::Context Kit;
    tGui Gui;
    tGraph Graph;
    tEval Exprs;
    FrameRateCounter Rate;
};

}  // namespace app
