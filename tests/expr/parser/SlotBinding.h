#pragma once
// Ten evaluators bound the way the expression set binds them (x, the program's functions, the
// slot functions, a to d), without the rest of the application, so the vocabulary and the slot
// functions can be exercised on their own: by the tests and by the binding fuzz target.
#include <string>

#include "expr/parser/ProgramFunctions.h"
#include "expr/parser/SlotFunctions.h"
#include "expr/parser/TmuParser.h"

namespace testrig {

struct SlotRig {
    SlotFunctions::Slots slot;
    SlotFunctions functions{slot};
    double x = 0.0;
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;

    SlotRig() {
        for (auto& p : slot) {
            p = std::make_unique<TmuParser>();
            p->DefineVar("x", &x);
            progfn::DefineProgramFunctions(*p);
            functions.DefineIn(*p);
            p->DefineVar("a", &a);
            p->DefineVar("b", &b);
            p->DefineVar("c", &c);
            p->DefineVar("d", &d);
        }
        functions.Watch({&x, &a, &b, &c, &d});
    }

    // Hands `text` to slot k and evaluates it once.
    double Run(int k, const std::string& text) {
        slot[k]->SetExpr(text);
        return slot[k]->Eval();
    }
};

}  // namespace testrig
