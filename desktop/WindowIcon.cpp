#include "desktop/WindowIcon.h"

#include <iostream>
#include <sstream>

#include "gfx/PngFile.h"
#include "platform/ResourcePath.h"

namespace plat {

const char* const kWindowIconPath = "res/icon.png";

gfx::Image FindWindowIcon(const std::vector<std::string>& roots, std::ostream& complaints) {
    // The search's own complaint is the one line; reading what it did not find would add another.
    std::ostringstream missing;
    const std::string path = FindResource(kWindowIconPath, ResourceKind::File, roots, missing);
    if (!missing.str().empty()) {
        complaints << missing.str() << std::flush;
        return {};
    }
    gfx::Image icon = gfx::ReadPng(path);
    if (icon.Empty()) {
        complaints << "curvemill: " + path + " is not a readable PNG image; the window keeps the generic icon\n"
                   << std::flush;
        return {};
    }
    return icon;
}

gfx::Image LoadWindowIcon() { return FindWindowIcon(ResourceRoots(), std::cerr); }

}  // namespace plat
