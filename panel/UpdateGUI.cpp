// The panel's second per-frame operation, in its four steps: the widget events (slots switched
// on and off, expressions cleaned while typed and committed with Enter, bold curves), the
// commands that work while Control is held (copy, paste, save the plot as PNG), the parameter
// rows, and the help box on F1. Events name their widget; the name is the only link to a slot.
#include <cstring>

#include "app/App.h"
#include "kit/Context.h"
#include "panel/TextRules.h"
#include "platform/Keys.h"
#include "platform/NumberText.h"
#include "platform/PngFile.h"

namespace {

// The characters an expression may hold; everything else is dropped as it is typed or pasted.
const char kExpressionCharacters[] =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890<>?:.,+-*/^()_%";

// Each "," stands for a line break.
const char kHelpText[] =
    " Operators:,/ + - * ^ ? < > = # ! $,, Functions:,sin,cos,tan,asin,acos,atan,atan2,sinh,cosh,"
    "tanh,asinh,acosh,atanh,log2,log10,log,ln,exp,sqrt,sign,rint,abs,sum,avg,min,mod,max,,"
    "Constants:,_e,PI";

}  // namespace

void tGui::UpdateGUI() {
    HandleEvents();
    // A first Ctrl+V only brings the clipboard into being; the rest of the update waits a frame.
    if (!KeyCommands()) return;
    RefreshParameterRows();
    if (app_.P.input.KeyHit(plat::vk::F1)) Display_help();
}

void tGui::HandleEvents() {
    using textrules::StartsWith;
    tEval& exprs = app_.Exprs;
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
            app_.P.out.Line(plat::FormatInt(exprs.Enable[i]));
        }
        if (StartsWith(name, "txtExpr") && event->id == kit::EVENT_KEY_HIT) {
            kit::TextBox* box = txtExpr[i];
            if (event->data == plat::vk::Enter) {
                exprs.Expr[i] = textrules::LowerCase(box->GetText());
                box->SetFocus();  // the box gave up the focus on Enter; editing goes on
                box->SetCursorPosition(CurPos);
            } else {
                CurPos = box->GetCursorPosition();
                box->SetText(CleanString(textrules::Trim(box->GetText())));
            }
        }
        if (StartsWith(name, "chkBold")) {
            if (auto* box = dynamic_cast<kit::CheckBox*>(event->gadget))
                exprs.Bold[i] = static_cast<float>(box->GetValue());
        }
    }
}

std::string tGui::CleanString(const std::string& text) const {
    // Bytes of characters beyond ASCII are never in the set, so a multi-byte character is
    // dropped whole.
    std::string out;
    for (char c : text)
        if (c != '\0' && std::strchr(kExpressionCharacters, c)) out += c;
    return out;
}

// Returns false when the rest of this frame's panel update must wait for the next frame.
bool tGui::KeyCommands() {
    plat::Input& input = app_.P.input;
    plat::Output& out = app_.P.out;
    // Only letters pressed while Control was held count; the rest are dropped, so a p typed into
    // a box earlier never opens the save dialog with a later Ctrl+C.
    kit::Gadget* focused = kit::ActiveGadget();
    auto focusedBox = [&]() -> kit::TextBox* {
        for (kit::TextBox* box : txtExpr)
            if (box == focused) return box;
        return nullptr;
    };

    if (input.ControlKeyHit(plat::vk::KeyC)) {
        if (!Clip) Clip = app_.P.clipboards.Create();
        if (Clip) {
            Clip->Clear();
            if (kit::TextBox* box = focusedBox()) {
                Clip->SetText(box->GetSelection());
                out.Line("Added Clip: " + Clip->Text().value_or(""));
            }
        }
    }

    if (input.ControlKeyHit(plat::vk::KeyV)) {
        if (!Clip) {
            Clip = app_.P.clipboards.Create();
            if (Clip) return false;
        } else if (kit::TextBox* box = focusedBox()) {
            // A clipboard that cannot be read leaves the box and its selection as they were.
            if (std::optional<std::string> text = Clip->Text()) {
                box->InsertText(CleanString(*text));
                out.Line("pasted Clip: " + *text);
            }
        }
    }

    if (input.ControlKeyHit(plat::vk::KeyP)) {
        // The back buffer holds the grid and the curves only: the panel and the texts come later.
        plat::Image image = app_.P.canvas.GrabPixmap(0, 0, 500, 500);
        // The dialog splits its path into a folder and a proposed name; ending the folder with a
        // separator makes it open in the program's own folder with no name proposed.
        std::string folder = textrules::DirectoryPart(app_.P.args.empty() ? "" : app_.P.args[0]);
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        std::string name = app_.P.dialogs.RequestFile("Save Image", "Image File:png", true, folder);
        std::string trimmed = textrules::Trim(name);
        if (!trimmed.empty() && textrules::Extension(trimmed) == "png") {
            if (plat::WritePng(image, name, 5)) out.Line("Saved");
        }
    }
    return true;
}

void tGui::Display_help() {
    std::string text = kHelpText;
    for (char& c : text)
        if (c == ',') c = '\n';
    app_.P.dialogs.Notify(text, false);
}
