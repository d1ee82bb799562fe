#pragma once
// The slot functions "f0" to "f9": a call of "fK" in any expression ignores its argument and
// returns the value of slot K's evaluator at the moment of the call, with the variables as they
// are then. The called slot keeps its parsed form, so a call costs one evaluation, never a parse.
//
// A slot reached again while it is being evaluated (f0 in slot 0, or a cycle through other
// slots) raises a TmuParserException naming the slot instead of recursing without end. Chains
// without a cycle work to any depth: there are only ten slots to pass through.
//
// Calls repeat themselves: "f0(x)+f0(x)" in slot 1 and "f1(x)+f1(x)" in slot 2 and so on double
// the work at every level, and ten slots of ten calls each would need 10^9 evaluations for one
// sample. So the value of each call is remembered together with everything it can depend on:
// the watched variables, and the versions of all ten evaluators (texts and definitions). A call
// with all of these unchanged returns the remembered value, which is exactly what evaluating the
// slot again would give. While any slot's text may assign to a variable, a call has effects
// besides its value and every call evaluates afresh; then one value (one evaluation of a slot
// from outside, with all the calls it leads to) may evaluate slots afresh at most
// kEvaluationsPerValue times, and the call that would go beyond raises a TmuParserException. The
// alternative is a frame that never ends for a fan-out a user can type in a minute; at the
// limit, a curve's 500 values cost half a million evaluations, a few hundredths of a second.
#include <array>
#include <memory>
#include <vector>

#include "expr/parser/TmuParser.h"

class SlotFunctions {
public:
    static constexpr int kSlots = 10;
    static constexpr int kEvaluationsPerValue = 1000;
    using Slots = std::array<std::unique_ptr<TmuParser>, kSlots>;

    // The evaluators are looked up in `slots` at call time, so they may be created after the
    // functions are defined; `slots` must outlive this object.
    explicit SlotFunctions(Slots& slots);
    // The library holds pointers into this object.
    SlotFunctions(const SlotFunctions&) = delete;
    SlotFunctions& operator=(const SlotFunctions&) = delete;

    // Defines "f0" to "f9" in `parser`. They are not optimisable: a call with a constant
    // argument must still evaluate the slot at call time, not once at parse time.
    void DefineIn(TmuParser& parser);
    // The variables bound into the evaluators; a remembered value holds only while they keep
    // the values it was computed with.
    void Watch(std::vector<const double*> variables);

    // The value of slot k's evaluator now.
    double Call(int k);

private:
    struct Link {
        SlotFunctions* owner;
        int slot;
    };
    struct Remembered {
        bool valid = false;
        double value = 0;
        unsigned long versions = 0;
        std::vector<double> inputs;
    };
    static double Invoke(void* link, double ignored);
    unsigned long Versions() const;
    bool Pure(unsigned long versions);
    bool InputsEqual(const std::vector<double>& inputs) const;
    // Starts counting afresh when a call comes from another outer evaluation than the last.
    void CountFromOuterEvaluation();

    Slots& slots_;
    std::array<Link, kSlots> links_;
    std::vector<const double*> watched_;
    std::array<Remembered, kSlots> remembered_;
    unsigned long pureVersions_ = ~0ul;  // the versions `pure_` was found for
    bool pure_ = false;
    int depth_ = 0;                       // calls in progress
    const TmuParser* outer_ = nullptr;    // the slot whose evaluation the calls come from
    unsigned long outerEvaluation_ = 0;   // which of its evaluations
    int evaluationsLeft_ = 0;             // in that evaluation
};
