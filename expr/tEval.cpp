#include "expr/tEval.h"

#include "app/App.h"
#include "expr/parser/ProgramFunctions.h"

tEval::tEval(app::App& app) : app_(app) {
    for (int k = 0; k < 10; ++k) {
        Parser[k] = std::make_unique<TmuParser>();
        TmuParser& p = *Parser[k];
        p.DefineVar("x", &x);
        // The text as the panel holds it: neither trimmed nor lower-cased. No evaluator is given
        // an expression here; tracing hands the text over once the slot is on.
        Expr[k] = app_.Gui.txtExpr[k]->GetText();
        progfn::DefineProgramFunctions(p);
        slotFunctions_.DefineIn(p);
        p.DefineVar("a", &tGui::A);
        p.DefineVar("b", &tGui::B);
        p.DefineVar("c", &tGui::C);
        p.DefineVar("d", &tGui::D);
    }
    slotFunctions_.Watch({&x, &tGui::A, &tGui::B, &tGui::C, &tGui::D});
}
