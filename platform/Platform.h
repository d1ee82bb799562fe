#pragma once
// Everything the application logic reaches of the platform, handed to it in one place.
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace plat {

struct Platform {
    Canvas& canvas;
    Input& input;
    Clock& clock;
    Output& out;
    Dialogs& dialogs;
    ClipboardFactory& clipboards;
    std::vector<std::string> args;  // the command line; the first names the program's own path
};

}  // namespace plat
