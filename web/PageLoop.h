#pragma once
// The program's frames in the page: run from the browser's animation frames
// (requestAnimationFrame, through emscripten_set_main_loop), at most 60 a second, and not at all
// while the picture is still. A page cannot sleep inside a frame as the desktop's loop does
// (app/StillWait.cpp), so the loop stops asking for frames instead: when the application found the
// picture still and no event is waiting, it sleeps until an event from the page wakes it, or a
// timer for the next thing due without input (a tip coming up under a resting pointer, a change
// of the frame-rate figure). The frames a paced display showed meanwhile are counted in the figure
// after the sleep, as the desktop counts the paced frames of its wait. While the message box is
// open the frames wait for its OK, as the desktop's wait for its modal dialog; after Escape they
// stop for good.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/App.h"
#include "platform/FramePacer.h"
#include "platform/Services.h"
#include "web/PageDialogs.h"
#include "web/PageExecutor.h"
#include "web/PageInput.h"
#include "web/PageServices.h"

namespace web {

class PageLoop {
public:
    PageLoop(app::App& app, plat::Clock& clock, PageExecutor& executor, PageInput& input, PageDialogs& dialogs,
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
    void RunFrame();
    void AfterFrame();
    void Sleep();
    // Milliseconds until something changes the picture without input, or nothing.
    std::optional<std::int32_t> NextDue() const;
    void End();

    app::App& app_;
    plat::Clock& clock_;
    PageExecutor& executor_;
    PageInput& input_;
    PageDialogs& dialogs_;
    PageClipboardBridge& clipboard_;
    State state_ = State::Running;
    double lastFrame_ = -1e9;  // when the last frame ran, in page milliseconds
    std::uint32_t lastFrameClock_ = 0;  // the program's clock then
    // The paced frames a 60-frame display shows, kept as the desktop's pacer keeps them: each frame
    // run takes its turn, a late one starts the schedule again, and a sleep lets turns go by,
    // counted when it ends.
    plat::FramePacer schedule_;
    long dueTimer_ = 0;
    bool woke_ = false;  // the next frame ends a sleep
    long framesRun_ = 0;
    static constexpr std::size_t kKeptDurations = 256;
    std::vector<double> durations_;  // a ring: the next one goes at drawn_ % kKeptDurations
    long drawn_ = 0;                 // frames that changed the picture
};

}  // namespace web
