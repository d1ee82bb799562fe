#pragma once
// One evaluator: a thin wrapper that owns one standard muParser parser, with the program's
// vocabulary corrections applied at construction ("pi" and "_e" as the constants, no "_pi",
// "log" in base 10). Every library error surfaces as a TmuParserException; exceptions raised by
// bound functions pass through unchanged.
//
// Texts are UTF-8 on the program's side. The library sees each character as one 8-bit byte (the
// low 8 bits of its code) and its messages come back with each byte read as one character.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "expr/parser/TmuParserException.h"

namespace mu { class Parser; }

// What the evaluators it is handed to have done so far. Their values cost anything from a few
// nanoseconds to milliseconds, and reading a clock after each would cost more than most of them:
// the count of steps tells a caller when enough work has passed to make reading it worthwhile.
struct EvaluationMeter {
    // Each evaluation adds the steps of its compiled form; a call of another evaluator from
    // within one adds that evaluator's steps too.
    std::uint64_t steps = 0;
    // Texts parsed: the first evaluation after a new text (or a new definition) parses it first.
    std::uint64_t parses = 0;
};

class TmuParser {
public:
    using Fun1 = double (*)(double);
    using Fun2 = double (*)(double, double);
    // A one-argument function that is handed back the pointer it was defined with.
    using Fun1Data = double (*)(void* data, double);

    TmuParser();
    ~TmuParser();
    TmuParser(const TmuParser&) = delete;
    TmuParser& operator=(const TmuParser&) = delete;

    // Binds a name to program storage: evaluations read and assignments write *var.
    void DefineVar(const std::string& name, double* var);
    // Defines or replaces a function. An optimisable function may be called once at parse time
    // when all its arguments are constants, and its value reused; a function whose value can
    // change between calls must not be optimisable.
    void DefineFun1(const std::string& name, Fun1 fn, bool optimisable);
    void DefineFun1(const std::string& name, Fun1Data fn, void* data, bool optimisable);
    void DefineFun2(const std::string& name, Fun2 fn, bool optimisable);

    // Hands over a new expression. Nothing is checked here: every error of the text is raised by
    // the next Eval (and by every Eval after it until a new text arrives). Handing over the text
    // the evaluator already holds keeps its parsed form, or its parse error: evaluation gives
    // exactly what a fresh parse would, without the cost of one.
    void SetExpr(const std::string& text);

    // The value of the held expression with the current values of the bound variables. Parses
    // the text first if it has not been parsed since it was handed over.
    double Eval();

    // From now on every evaluation is counted in `*meter` (nullptr: in none); it must outlive
    // this evaluator or be replaced first.
    void MeterIn(EvaluationMeter* meter) { meter_ = meter; }

    // True while Eval runs (also while the functions it calls run).
    bool Evaluating() const { return evaluating_; }
    // How many evaluations have started: tells one evaluation from the next.
    unsigned long Evaluations() const { return evaluations_; }
    // The text last handed over, as the library holds it (empty before the first SetExpr).
    std::string GetExpr() const;
    // Grows whenever the held text or a definition changes: equal versions, equal meaning.
    unsigned long Version() const { return version_; }
    // Whether the held text may assign to a variable (it holds an "=", "+=", "-=", "*=" or "/="),
    // so that evaluating it has an effect besides its value. The comparisons "==", "!=", "<="
    // and ">=" assign nothing, and neither does a text that has not parsed: one that never will
    // (a stray "=" among bytes the library refuses) must not stop the slot functions remembering
    // values. The version grows when a text that may assign parses for the first time, so that
    // whoever asked sees the answer change.
    bool MayAssign() const;

private:
    template <typename Definition>
    void Define(Definition&& define);
    void Refuse(int code, std::string message, int pos);
    // The held text as the library sees it, wherever it is kept.
    const std::string& HeldBytes() const;
    // The held text has an "=" that is no part of a comparison.
    bool HoldsAssignment() const;
    // The held text got through the library's parse (its evaluation may still raise an error of
    // a bound function).
    void MarkParsed();
    // The library has just parsed the held text into a compiled form.
    void NoteCompiled();

    std::unique_ptr<mu::Parser> parser_;
    bool holdsText_ = false;           // false until the first SetExpr
    std::string heldBytes_;            // the last text handed over, as the library sees it
    std::string heldText_;             // the same text as it was handed over, unless textIsBytes_
    bool textIsBytes_ = false;         // the text as handed over equals heldBytes_
    // Set when the library refused the text outright at SetExpr (it does so for texts that are
    // too long, keeping its previous expression): raised by every Eval until the next new text,
    // naming the held text (its own expression is left empty).
    // Kept as the raised object itself: a refused text is a long one, and the error names it.
    std::exception_ptr refusal_;
    const TmuParserException* refusalError_ = nullptr;  // the error refusal_ holds
    bool bytesInRefusal_ = false;  // heldBytes_ is given over to the error's text (ASCII)
    // The error of the last failed parse of the held text, raised again without another parse
    // until the text or a definition changes.
    std::optional<TmuParserException> parseFailure_;
    bool parsed_ = false;  // the held text has got through the library's parse at least once
    // The library holds a compiled form of the held text with the current definitions, of
    // `steps_` steps; a new text or definition makes it parse again at the next Eval.
    bool compiled_ = false;
    std::uint64_t steps_ = 0;
    EvaluationMeter* meter_ = nullptr;
    bool evaluating_ = false;
    unsigned long evaluations_ = 0;
    unsigned long version_ = 0;
};
