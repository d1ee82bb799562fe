#include "expr/tEval.h"

#include "expr/parser/ProgramFunctions.h"

tEval::tEval(gfx::Canvas& canvas, plat::Clock& clock, const tGraph& graph,
             const std::vector<std::vector<int>>& slotColors, const std::array<kit::TextBox*, expr::kSlots>& txtExpr,
             kit::TextBox& txtError, const std::array<double*, expr::kParameters>& parameters)
    : canvas_(canvas), clock_(clock), graph_(graph), slotColors_(slotColors), txtError_(txtError) {
    for (int j = 0; j < expr::kParameters; ++j) parameters_[j] = parameters[j];
    for (int k = 0; k < expr::kSlots; ++k) {
        Parser[k] = std::make_unique<TmuParser>();
        TmuParser& p = *Parser[k];
        p.MeterIn(&meter_);
        p.DefineVar("x", &x);
        // The text as the panel holds it: neither trimmed nor lower-cased. No evaluator is given
        // an expression here; every tracing pass hands each slot's text over first.
        Expr[k] = txtExpr[k]->GetText();
        progfn::DefineProgramFunctions(p);
        slotFunctions_.DefineIn(p);
        for (int j = 0; j < expr::kParameters; ++j) p.DefineVar(std::string(1, static_cast<char>('a' + j)), parameters[j]);
    }
    std::vector<const double*> watched{&x};
    watched.insert(watched.end(), parameters.begin(), parameters.end());
    slotFunctions_.Watch(watched);
}
