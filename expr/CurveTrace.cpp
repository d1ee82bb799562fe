/*
 * Begin resets every slot's curve unless the last pass was cut and the inputs match; End marks a
 * cut pass as kept.
 */
#include "expr/CurveTrace.h"

#include <utility>

namespace expr {

void CurveTrace::Begin(kit::StateKey& inputs) {
    if (kept_ && inputs == inputs_) return;
    std::swap(inputs_, inputs);
    kept_ = false;
    for (SlotCurve& curve : slots_) {
        curve.sampled = 0;
        curve.failed = false;
        curve.error.clear();
    }
}

void CurveTrace::End(bool cut) {
    if (!cut) return;
    kept_ = true;
    ++passesCut_;
}

}  // namespace expr
