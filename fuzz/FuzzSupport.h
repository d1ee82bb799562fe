#pragma once
// What the fuzz targets that drive whole frames share: the checks every frame must pass, and the
// application the expressions target traces with.
//
// A failed check prints what broke and aborts, which libFuzzer reports as a crash and saves the
// input; the replay runner turns the same abort into a failing test.
#include <memory>

#include "ByteStream.h"

namespace app { class App; }
namespace fake { struct Rig; }
namespace gfx { class Canvas; }

namespace fuzz {

// Requires the rules of every frame (support/FrameCheck.h) after an App::Frame.
void CheckFrame(const app::App& app, const fake::Rig& rig);
// The same for an application that draws on `canvas`.
void CheckFrame(const app::App& app, const gfx::Canvas& canvas);

// One application for every input of a target that gives it no input events and sets, before
// each frame, all it reads: the committed texts, on/off and bold flags of every slot and the view.
// It is made at the first input and kept, over the test doubles, on a canvas that keeps no record
// of what is drawn (such a target checks the drawing state, never the picture).
//
// Made afresh, the application would cost each input far more than its frames: ten evaluators
// with the whole vocabulary bound into each, and the widget tree. Kept, it is put back after each
// input into what a fresh one would do with the next: the drawing state as start-up left it, the
// parameters a to d at 0 (a text may assign to them), every evaluator handed an empty text (so
// that no parsed form, parse error or remembered value of a slot function outlives the input that
// made it) and the error box empty. Putting it back when the input ends, not when the next one
// starts, also gives back what the input's texts held, so that an input leaves as many blocks of
// memory behind as it found: libFuzzer runs an input again, and then looks for leaks, whenever it
// did not. Everything else the application reads is the same after every input, which is
// required: the widget kit's whole state is compared at every start with the state at the second
// start, and a difference fails as a finding does.
class TracingApp {
public:
    // The application, as the last input put it back (made at the first call).
    static TracingApp& ForNextInput();
    // Puts the application back; the input is done with it.
    void PutBack();

    app::App& App();
    const gfx::Canvas& Canvas() const;

    ~TracingApp();
    TracingApp(const TracingApp&) = delete;
    TracingApp& operator=(const TracingApp&) = delete;

private:
    TracingApp();

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace fuzz
