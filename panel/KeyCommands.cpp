// The commands that work while Control is held (copy, paste, save the plot as PNG), and the
// help box.
#include "panel/tGui.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "kit/Kit.h"
#include "panel/TextRules.h"
#include "platform/Keys.h"
#include "gfx/PngFile.h"
#include "platform/Trim.h"
#include "platform/Utf8.h"
#include "plot/PlotSquare.h"

namespace {

// Each "," stands for a line break.
const char kHelpText[] =
    " Operators:,/ + - * ^ ? < > = # ! $,, Functions:,sin,cos,tan,asin,acos,atan,atan2,sinh,cosh,"
    "tanh,asinh,acosh,atanh,log2,log10,log,ln,exp,sqrt,sign,rint,abs,sum,avg,min,mod,max,,"
    "Constants:,_e,PI";

}  // namespace

void tGui::KeyCommands() {
    plat::Input& input = services_.input;
    plat::Output& out = services_.out;
    // Only letters pressed while Control was held count; the rest are dropped, so a p typed into
    // a box earlier never opens the save dialog with a later Ctrl+C.
    kit::Gadget* focused = kit::ActiveGadget();
    auto focusedBox = [&]() -> kit::TextBox* {
        for (kit::TextBox* box : txtExpr)
            if (box == focused) return box;
        return nullptr;
    };

    if (input.ControlKeyHit(plat::vk::KeyC)) {
        if (!Clip) Clip = services_.clipboards.Create();
        if (Clip) {
            // The selection of the focused expression box; nothing selected, or no such box,
            // empties the clipboard. A copy the clipboard cannot offer whole, or that memory
            // cannot hold, leaves the clipboard as it was and says nothing: the line is made
            // before the clipboard changes, so that it is printed exactly when the copy happened.
            kit::TextBox* box = focusedBox();
            try {
                std::string selection = box ? box->GetSelection() : std::string();
                std::string line = box ? "Added Clip: " + selection : std::string();
                if (Clip->SetText(selection) && box) out.Line(std::move(line));
            } catch (const std::bad_alloc&) {
            }
        }
    }

    if (input.ControlKeyHit(plat::vk::KeyV)) {
        // The clipboard comes into being at the first Ctrl+V that needs it, and that one pastes
        // too: a first paste that did nothing would read as a broken key.
        if (!Clip) Clip = services_.clipboards.Create();
        kit::TextBox* box = focusedBox();
        if (Clip && box) {
            // A clipboard that cannot be read, or whose text memory cannot hold (read, printed
            // and inserted: up to three times its size at once), leaves the box and its selection as
            // they were and prints nothing. The box changes last, all or nothing, and printing
            // never fails, so a paste is either whole or has not happened.
            try {
                if (std::optional<std::string> text = Clip->Text()) {
                    // Printed as it came, but as valid UTF-8 whatever bytes the owner sent. The
                    // line is made first so that the text can then be cleaned where it lies: a
                    // pasted text may be tens of megabytes, and every copy of it counts.
                    std::string line = "pasted Clip: ";
                    plat::utf8::AppendRepaired(line, *text);
                    box->InsertText(CleanString(std::move(*text)));
                    out.Line(std::move(line));
                }
            } catch (const std::bad_alloc&) {
            }
        }
    }

    if (input.ControlKeyHit(plat::vk::KeyP)) {
        // The back buffer holds the grid and the curves only: the panel and the texts come later.
        gfx::Image image = services_.canvas.GrabPixmap(0, 0, plot::kSize, plot::kSize);
        // The dialog splits its path into a folder and a proposed name; ending the folder with a
        // separator makes it open in the program's own folder with no name proposed.
        std::string folder = textrules::DirectoryPart(services_.programPath);
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        std::string name = services_.dialogs.RequestFile("Save Image", "Image File:png", true, folder);
        std::string trimmed = plat::Trim(name);
        if (!trimmed.empty() && textrules::Extension(trimmed) == "png") {
            if (gfx::WritePng(image, name, 5)) out.Line("Saved");
        }
    }
}

void tGui::Display_help() {
    std::string text = kHelpText;
    for (char& c : text)
        if (c == ',') c = '\n';
    services_.dialogs.Notify(text, false);
}
