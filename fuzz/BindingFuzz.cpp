// Fuzz target "binding": arbitrary bytes as the texts of the ten evaluators, bound as the
// expression set binds them (x, a to d, the program's functions, the slot functions f0 to f9),
// without the rest of the application, so that many more texts are tried per second than whole
// frames allow. The input is split at its first nine line feeds into up to ten texts.
//
// Checked: every evaluation gives a number or raises the binding's own exception (any other
// exception escaping is a fault); the same evaluation repeated gives the same number (the slot
// functions remember values, which must never differ from evaluating again) unless a text may
// assign to a variable; and no crash, hang, leak or undefined operation (the sanitizers).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "ByteStream.h"
#include "expr/parser/SlotBinding.h"

namespace {

constexpr std::size_t kMaxInputBytes = 4096;

// Built once: making ten evaluators costs more than most inputs. Every input hands all ten a
// new text and sets every variable, so nothing of one input reaches the next.
using Binding = testrig::SlotRig;

// A number, or the binding's error; anything else escaping aborts the run as a finding.
struct Outcome {
    bool failed = false;
    double value = 0;
    bool operator==(const Outcome& o) const {
        if (failed || o.failed) return failed == o.failed;
        return std::memcmp(&value, &o.value, sizeof value) == 0 || (std::isnan(value) && std::isnan(o.value));
    }
};

Outcome Evaluate(TmuParser& p) {
    try {
        return {false, p.Eval()};
    } catch (const TmuParserException&) {
        return {true, 0};
    }
}

const double kXs[] = {0.0, -2.25, 1e300, std::numeric_limits<double>::quiet_NaN()};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;
    static Binding binding;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int i = 0; i < SlotFunctions::kSlots; ++i) {
        std::string text;
        if (start <= input.size()) {
            std::size_t end = i == SlotFunctions::kSlots - 1 ? input.size() : input.find('\n', start);
            if (end == std::string::npos) end = input.size();
            text = input.substr(start, end - start);
            start = end + 1;
        }
        binding.slot[i]->SetExpr(text);
    }
    // A text counts as assigning once it has parsed: asked after each evaluation, which parses
    // whatever it reached.
    const auto mayAssign = [&] {
        for (const auto& slot : binding.slot)
            if (slot->MayAssign()) return true;
        return false;
    };
    binding.a = 0.5, binding.b = -1, binding.c = 2, binding.d = 0;
    // A slot that raised an error is not tried at the other x values: under the sanitizers raising
    // costs far more than evaluating, and a parse error would only be raised again.
    std::array<bool, SlotFunctions::kSlots> raised{};
    for (double x : kXs) {
        for (int i = 0; i < SlotFunctions::kSlots; ++i) {
            if (raised[i]) continue;
            binding.x = x;
            const Outcome once = Evaluate(*binding.slot[i]);
            raised[i] = once.failed;
            fuzz::Require(!binding.slot[i]->Evaluating(), "an evaluator still counts as evaluating");
            if (mayAssign()) continue;
            const Outcome again = Evaluate(*binding.slot[i]);
            fuzz::Require(once == again, "slot " + std::to_string(i) + " gave two different results for the same x");
        }
    }
    return 0;
}
