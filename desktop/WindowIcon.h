#pragma once
// The picture task bars and window switchers show for the program: the 128-pixel PNG drawn for
// the desktop entry. res/icon.png links to it in the source tree and in an installation, so it
// is looked for like the fonts and the skin. Without it the window keeps the desktop's generic
// icon; that is worth one line on standard error, never more, and never a failure.
#include <ostream>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

namespace plat {

extern const char* const kWindowIconPath;  // "res/icon.png"

// Looks for the icon in `roots` (see ResourceRoots) and reads it. Returns an empty image after
// exactly one line on `complaints` when it is missing or not a readable PNG.
gfx::Image FindWindowIcon(const std::vector<std::string>& roots, std::ostream& complaints);

// FindWindowIcon over ResourceRoots(), complaining on standard error.
gfx::Image LoadWindowIcon();

}  // namespace plat
