#pragma once
// How many more files the process may open. A GTK dialog opens dozens (icons, fonts, the theme,
// the folder it shows) and ends the whole process when one of them cannot be opened, so a dialog
// is started only when there is room for it.
#include <cstddef>

namespace plat {

// Raises the soft limit on open files to the hard one (a shell or service may have lowered only
// the soft one). Done once at start-up.
void RaiseOpenFileLimit();

// The descriptors that can still be opened under the current limit.
std::size_t DescriptorsLeft();

}  // namespace plat
