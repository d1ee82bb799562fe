#include "expr/parser/SlotFunctions.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

std::string SlotName(int k) { return "f" + std::to_string(k); }

}  // namespace

SlotFunctions::SlotFunctions(Slots& slots) : slots_(slots) {
    for (int k = 0; k < kSlots; ++k) links_[k] = Link{this, k};
}

void SlotFunctions::DefineIn(TmuParser& parser) {
    for (int k = 0; k < kSlots; ++k) parser.DefineFun1(SlotName(k), Invoke, &links_[k], false);
}

void SlotFunctions::Watch(std::vector<const double*> variables) {
    watched_ = std::move(variables);
    for (Remembered& r : remembered_) r.valid = false;
}

unsigned long SlotFunctions::Versions() const {
    // Versions only grow, so their sum changes whenever any of them does.
    unsigned long sum = 0;
    for (const auto& slot : slots_)
        if (slot) sum += slot->Version();
    return sum;
}

bool SlotFunctions::Pure(unsigned long versions) {
    if (versions != pureVersions_) {
        pure_ = true;
        for (const auto& slot : slots_)
            if (slot && slot->MayAssign()) pure_ = false;
        pureVersions_ = versions;
    }
    return pure_;
}

bool SlotFunctions::InputsEqual(const std::vector<double>& inputs) const {
    if (inputs.size() != watched_.size()) return false;
    // Compared bit for bit: NaN equals itself here, and -0 differs from 0 as it may in a result.
    // As whole words, not with memcmp: this runs for every slot function call.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::uint64_t remembered, now;
        std::memcpy(&remembered, &inputs[i], sizeof remembered);
        std::memcpy(&now, watched_[i], sizeof now);
        if (remembered != now) return false;
    }
    return true;
}

void SlotFunctions::CountFromOuterEvaluation() {
    // With no call in progress, the one slot evaluating is the one calling. An evaluator that is
    // no slot (only tests make one) gets a count for each call.
    const TmuParser* outer = nullptr;
    for (const auto& slot : slots_)
        if (slot && slot->Evaluating()) outer = slot.get();
    const unsigned long evaluation = outer ? outer->Evaluations() : 0;
    if (outer && outer == outer_ && evaluation == outerEvaluation_) return;
    outer_ = outer;
    outerEvaluation_ = evaluation;
    evaluationsLeft_ = kEvaluationsPerValue;
}

double SlotFunctions::Call(int k) {
    TmuParser* slot = slots_.at(k).get();
    // Only reachable while the slots are still being built, when nothing is evaluated.
    if (!slot) throw std::logic_error("slot function " + SlotName(k) + " called before its slot exists");
    if (slot->Evaluating()) {
        throw TmuParserException(TmuParserException::kRecursiveCall,
                                 "Recursive call of slot function \"" + SlotName(k) + "\"", slot->GetExpr(), -1);
    }
    if (depth_ == 0) CountFromOuterEvaluation();
    const unsigned long versions = Versions();
    Remembered& r = remembered_[k];
    const bool pure = Pure(versions);
    if (pure && r.valid && r.versions == versions && InputsEqual(r.inputs)) return r.value;

    r.valid = false;
    if (evaluationsLeft_ == 0) {
        throw TmuParserException(TmuParserException::kTooManyCalls, "Too many slot function calls for one value",
                                 slot->GetExpr(), -1);
    }
    --evaluationsLeft_;
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(depth_);
    const double value = slot->Eval();  // an error is raised afresh every time, never remembered
    if (pure) {
        r.inputs.clear();
        for (const double* v : watched_) r.inputs.push_back(*v);
        r.versions = Versions();
        r.value = value;
        r.valid = r.versions == versions;
    }
    return value;
}

double SlotFunctions::Invoke(void* link, double /*ignored*/) {
    const Link* l = static_cast<const Link*>(link);
    return l->owner->Call(l->slot);
}
