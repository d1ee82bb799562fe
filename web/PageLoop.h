#pragma once
// The program's frames in the page: run from the browser's animation frames
// (requestAnimationFrame, through emscripten_set_main_loop), at most 60 a second, and not at all
// while the picture is still. When a frame showed the last picture again (nothing changed) and no
// event is waiting, the loop sleeps; an event from the page wakes it, and so does a timer for the
// next thing due without input: a tip coming up under a resting pointer, or the frame-rate figure
// settling after the frames changed pace. While the message box is open the frames wait for its
// OK, as the desktop's wait for its modal dialog; after Escape they stop for good.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/App.h"
#include "web/PageDialogs.h"
#include "web/PageInput.h"
#include "web/PageServices.h"
#include "web/WebCanvas.h"

namespace web {

class PageLoop {
public:
    PageLoop(app::App& app, WebCanvas& canvas, PageExecutor& executor, PageInput& input, PageDialogs& dialogs,
             PageClipboardBridge& clipboard);
    // Starts the frames; returns at once (the browser calls back).
    void Start();
    // Something for the program came (an event; the message box closed): frames run again.
    void Wake();
    // Runs a frame at once, outside the display's rhythm, for an event that must be answered
    // before it returns (the copy event). Returns whether a frame ran.
    bool FrameNow();
    bool Ended() const { return state_ == State::Ended; }

    // ---- what the page reads of the run (its tests, its figures) ----
    // Frames run so far; whether the loop sleeps on a still picture.
    long FramesRun() const { return framesRun_; }
    bool Sleeping() const { return state_ == State::Sleeping; }
    // The durations of the latest frames that changed the picture (up to kKeptDurations), oldest
    // first, in milliseconds: what drawing costs, without the frames that found nothing to draw.
    std::vector<double> FrameDurations() const;

private:
    enum class State { Running, Sleeping, AwaitingMessage, Ended };
    static void Tick();
    static void DueTimer(void* loop);
    void RunFrame(double now);
    void AfterFrame(double now);
    void Sleep(double now);
    // Milliseconds from `now` until something changes the picture without input, or a negative
    // number when nothing is due.
    double NextDue(double now) const;
    // Counts, for the frame-rate figure, the frames the display showed while the loop slept, as
    // the desktop's loop counts the frames it shows again unchanged.
    void CountSleptFrames(double now);
    void End();

    app::App& app_;
    WebCanvas& canvas_;
    PageExecutor& executor_;
    PageInput& input_;
    PageDialogs& dialogs_;
    PageClipboardBridge& clipboard_;
    State state_ = State::Running;
    double lastFrame_ = -1e9;  // when the last frame ran, in page milliseconds
    double asleepSince_ = 0;
    long dueTimer_ = 0;
    long framesRun_ = 0;
    static constexpr std::size_t kKeptDurations = 256;
    std::vector<double> durations_;  // a ring: the next one goes at drawn_ % kKeptDurations
    long drawn_ = 0;                 // frames that changed the picture
};

}  // namespace web
