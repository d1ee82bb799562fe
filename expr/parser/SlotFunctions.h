#pragma once
// The slot functions "f0" to "f9": a call of "fK" in any expression ignores its argument and
// returns the value of slot K's evaluator at the moment of the call, with the variables as they
// are then. The called slot keeps its parsed form, so a call costs one evaluation, never a parse.
//
// A slot reached again while it is being evaluated (f0 in slot 0, or a cycle through other
// slots) raises a TmuParserException naming the slot instead of recursing without end. Chains
// without a cycle work to any depth: there are only ten slots to pass through.
#include <array>
#include <memory>

#include "expr/parser/TmuParser.h"

class SlotFunctions {
public:
    static constexpr int kSlots = 10;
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

    // The value of slot k's evaluator now.
    double Call(int k);

private:
    struct Link {
        SlotFunctions* owner;
        int slot;
    };
    static double Invoke(void* link, double ignored);

    Slots& slots_;
    std::array<Link, kSlots> links_;
};
