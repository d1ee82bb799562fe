#pragma once
// The evaluators of SlotBinding.h, with what the tests of the binding check through them.
#include <gtest/gtest.h>

#include "expr/parser/SlotBinding.h"

namespace testrig {

// Evaluates and returns the error it must raise.
inline TmuParserException EvalError(TmuParser& p) {
    try {
        const double v = p.Eval();
        ADD_FAILURE() << "evaluated to " << v;
    } catch (const TmuParserException& e) {
        return e;
    }
    return TmuParserException(-1, "", "", -1);
}

}  // namespace testrig
