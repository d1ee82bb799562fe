// The panel's second per-frame operation, in its four steps: the widget events (slots switched
// on and off, expressions cleaned while typed and committed with Enter, bold curves), the
// commands that work while Control is held (KeyCommands.cpp), the parameter rows, and the help
// box on F1. Events name their widget; the name is the only link to a slot.
#include "panel/tGui.h"

#include <cstring>

#include "kit/Kit.h"
#include "panel/TextRules.h"
#include "platform/Keys.h"
#include "platform/NumberText.h"
#include "platform/Trim.h"

namespace {

// The characters an expression may hold; everything else is dropped as it is typed or pasted.
const char kExpressionCharacters[] =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890<>?:.,+-*/^()_%";

}  // namespace

void tGui::UpdateGUI() {
    HandleEvents();
    KeyCommands();
    RefreshParameterRows();
    if (services_.input.KeyHit(plat::vk::F1)) Display_help();
}

void tGui::HandleEvents() {
    using textrules::StartsWith;
    tEval& exprs = exprs_;
    // Events raised while handling (the focus given back at Enter) join the same queue and are
    // taken by this same loop.
    while (std::optional<kit::Event> event = kit::GetEvent()) {
        if (!event->gadget) continue;
        const std::string& name = event->gadget->Name();
        int i = textrules::IndexFromName(name);

        if (StartsWith(name, "chkEnable")) {
            if (event->id != kit::EVENT_CHANGE) continue;
            auto* box = dynamic_cast<kit::CheckBox*>(event->gadget);
            if (!box) continue;
            exprs.Enable[i] = box->GetValue();
            if (exprs.Enable[i]) exprs.Expr[i] = textrules::LowerCase(txtExpr[i]->GetText());
            services_.out.Line(plat::FormatInt(exprs.Enable[i]));
        }
        if (StartsWith(name, "txtExpr") && event->id == kit::EVENT_KEY_HIT) {
            kit::TextBox* box = txtExpr[i];
            if (event->data == plat::vk::Enter) {
                exprs.Expr[i] = textrules::LowerCase(box->GetText());
                box->SetFocus();  // the box gave up the focus on Enter; editing goes on
                box->SetCursorPosition(CurPos);
            } else {
                CurPos = box->GetCursorPosition();
                box->SetText(CleanString(plat::Trim(box->GetText())));
            }
        }
        if (StartsWith(name, "chkBold")) {
            if (auto* box = dynamic_cast<kit::CheckBox*>(event->gadget))
                exprs.Bold[i] = static_cast<float>(box->GetValue());
        }
    }
}

std::string tGui::CleanString(std::string text) const {
    // Bytes of characters beyond ASCII are never in the set, so a multi-byte character is
    // dropped whole. The kept bytes are moved forward in place rather than copied out.
    std::size_t kept = 0;
    for (char c : text)
        if (c != '\0' && std::strchr(kExpressionCharacters, c)) text[kept++] = c;
    text.resize(kept);
    return text;
}
