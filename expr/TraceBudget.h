#pragma once
// How much curve tracing one frame may do. A value may cost anything from nanoseconds to
// milliseconds: a remainder of a huge number by a tiny one takes the maths library over a
// microsecond, a text holds a thousand of them, and a slot calling another pays for both. Ten
// such slots would hold the frame loop, and with it Escape, the close button and every other
// input, for many seconds. So a tracing pass stops once it has used its share of processor time,
// and the next frame goes on where it stopped: a costly curve appears over a few frames while the
// program keeps answering. Ordinary texts use a small part of the share (the ten default slots
// about a tenth of a millisecond) and are always drawn whole in their first frame.
//
// The share is the thread's own processor time, not the wall clock: the machine's other load
// does not make a pass do less, so what a frame shows does not depend on it.
#include <cstdint>

#include "expr/parser/TmuParser.h"
#include "platform/Services.h"

class TraceBudget {
public:
    // The processor time of one pass. It holds the costliest texts of the README's measurements
    // in one pass (a sine nested 3,999 deep took 21 ms, a tower of 10,000 powers 41 ms), so they
    // draw as they did; ten slots of the nest take a few passes.
    static constexpr std::uint64_t kMicrosPerPass = 50000;
    // Steps evaluated between two readings of the clock, which cost about 0.4 microseconds
    // each, as much as a short value. A step costs at most about half a microsecond (a
    // remainder of a huge by a tiny number, with its operands), so a pass overruns its share by
    // 4 ms at most, besides the value under way; the ten default slots, 35,000 steps, read it
    // five times a frame.
    static constexpr std::uint64_t kStepsBetweenReadings = 8192;

    // Starts a pass: its time counts from now. `meter` counts the evaluations the pass makes.
    TraceBudget(plat::Clock& clock, const EvaluationMeter& meter);

    // Whether the pass may trace another value. The first value of a pass always may, so every
    // pass makes progress however costly a value is. Once the share is used, no more may.
    //
    // A text is parsed at its first evaluation after it was committed, once: in the evaluator
    // library that takes up to a second or two for the longest texts. The pass's time counts
    // anew after a parse, so a committed text is drawn in the frame that parses it, as it
    // always was; only evaluation is shared out.
    bool Left() {
        // Asked before every value, most of them costing a few nanoseconds: the usual answer is
        // given here, without a call.
        if (!spent_ && meter_.steps < nextReading_ && meter_.parses == parses_) return true;
        return LeftAfterReading();
    }

private:
    bool LeftAfterReading();

    plat::Clock& clock_;
    const EvaluationMeter& meter_;
    std::uint64_t start_;
    std::uint64_t nextReading_;  // the step count at which the clock is read again
    std::uint64_t parses_;       // the parses counted when the time last started
    bool spent_ = false;
};
