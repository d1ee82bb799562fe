#pragma once
// The expression set: ten slots f0..f9, each with its own evaluator, on/off flag, text and
// bold flag, sharing one sample variable x.
#include <array>
#include <memory>
#include <string>

#include "expr/parser/TmuParser.h"

namespace app { class App; }

class tEval {
public:
    explicit tEval(app::App& app);  // binds the vocabulary into every evaluator; reads the panel's texts
    // Traces every enabled slot across the 500 columns of the plot square and draws it.
    void EvalDraw();

    std::array<std::unique_ptr<TmuParser>, 10> Parser;
    std::array<int, 10> Enable{};
    std::array<std::string, 10> Expr;
    double x = 0.0;
    std::array<float, 10> Bold{};

private:
    app::App& app_;
};
