#pragma once
// Everything the application reaches of the platform, handed to it in one place by the program's
// entry (a backend's main), which makes each piece.
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace plat {

struct Platform {
    gfx::Canvas& canvas;
    Input& input;
    Clock& clock;
    Output& out;
    Dialogs& dialogs;
    ClipboardFactory& clipboards;
    std::vector<std::string> args;  // the command line; the first names the program's own path
};

}  // namespace plat
