/*
 * Left's slow path restarts the pass's time after a parse, and otherwise reads the thread clock
 * once per kStepsBetweenReadings steps.
 */
#include "expr/TraceBudget.h"

TraceBudget::TraceBudget(plat::Clock& clock, const EvaluationMeter& meter)
    : clock_(clock),
      meter_(meter),
      start_(clock.ThreadMicros()),
      nextReading_(meter.steps + kStepsBetweenReadings),
      parses_(meter.parses) {}

bool TraceBudget::LeftAfterReading() {
    if (spent_) return false;
    // A new parse restarts the timing, so parsing never uses up the evaluation share.
    if (meter_.parses != parses_) {
        parses_ = meter_.parses;
        start_ = clock_.ThreadMicros();
        nextReading_ = meter_.steps + kStepsBetweenReadings;
        return true;
    }
    if (meter_.steps < nextReading_) return true;
    nextReading_ = meter_.steps + kStepsBetweenReadings;
    // Once spent, the pass stays spent.
    spent_ = clock_.ThreadMicros() - start_ >= kMicrosPerPass;
    return !spent_;
}
