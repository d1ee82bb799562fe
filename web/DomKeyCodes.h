#pragma once
// The page names a physical key by its KeyboardEvent.code ("KeyA", "Digit1", "ArrowLeft"), the
// browser's own name for the key's place on a US keyboard. The desktop names it by its USB usage;
// this turns the one into the other, so the same key table (platform/UsbKeyCodes.h) serves both.
#include <string_view>

namespace web {

// The USB keyboard usage of a key's KeyboardEvent.code, or 0 for a key the program has no use for.
int UsbUsageFromDomCode(std::string_view code);

}  // namespace web
