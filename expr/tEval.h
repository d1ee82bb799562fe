#pragma once
// The expression set: ten slots f0..f9, each with its own evaluator, on/off flag, text and
// bold flag, sharing one sample variable x.
#include <array>
#include <memory>
#include <string>

#include "expr/parser/SlotFunctions.h"
#include "expr/parser/TmuParser.h"

namespace app { class App; }

class tEval {
public:
    explicit tEval(app::App& app);  // binds the vocabulary into every evaluator; reads the panel's texts
    // The evaluators hold pointers to x and into this object.
    tEval(const tEval&) = delete;
    tEval& operator=(const tEval&) = delete;

    // Traces every enabled slot across the 500 columns of the plot square and draws it.
    void EvalDraw();

    std::array<std::unique_ptr<TmuParser>, 10> Parser;
    std::array<int, 10> Enable{};
    std::array<std::string, 10> Expr;
    double x = 0.0;
    std::array<float, 10> Bold{};

private:
    app::App& app_;
    // "f0".."f9" in every evaluator: fK ignores its argument and evaluates Parser[K] at the
    // moment of the call.
    SlotFunctions slotFunctions_{Parser};
};
