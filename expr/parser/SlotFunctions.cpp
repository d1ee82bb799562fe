#include "expr/parser/SlotFunctions.h"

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

double SlotFunctions::Call(int k) {
    TmuParser* slot = slots_.at(k).get();
    // Only reachable while the slots are still being built, when nothing is evaluated.
    if (!slot) throw std::logic_error("slot function " + SlotName(k) + " called before its slot exists");
    if (slot->Evaluating()) {
        throw TmuParserException(TmuParserException::kRecursiveCall,
                                 "Recursive call of slot function \"" + SlotName(k) + "\"", slot->GetExpr(), -1);
    }
    return slot->Eval();
}

double SlotFunctions::Invoke(void* link, double /*ignored*/) {
    const Link* l = static_cast<const Link*>(link);
    return l->owner->Call(l->slot);
}
