#include "gfx/WindowIcon.h"

#include <iostream>
#include <sstream>

#include "gfx/PngFile.h"
#include "platform/ResourcePath.h"

namespace gfx {

const char* const kWindowIconPath = "res/icon.png";

Image FindWindowIcon(const std::vector<std::string>& roots, std::ostream& complaints) {
    // The search's own complaint is the one line; reading what it did not find would add another.
    std::ostringstream missing;
    const std::string path = plat::FindResource(kWindowIconPath, plat::ResourceKind::File, roots, missing);
    if (!missing.str().empty()) {
        complaints << missing.str() << std::flush;
        return {};
    }
    Image icon = ReadPng(path);
    if (icon.Empty()) {
        complaints << "curvemill: " + path + " is not a readable PNG image; the window keeps the generic icon\n"
                   << std::flush;
        return {};
    }
    return icon;
}

Image LoadWindowIcon() { return FindWindowIcon(plat::ResourceRoots(), std::cerr); }

}  // namespace gfx
