#include "web/DomKeyCodes.h"

namespace web {

namespace {

struct Named {
    std::string_view code;
    int usage;
};

// Everything that is not a run of letters, digits or function keys. The ISO key beside Enter
// (usage 50) is reported as "Backslash" by the browsers, as the US key in its place is.
constexpr Named kSingles[] = {
    {"Enter", 40}, {"Escape", 41}, {"Backspace", 42}, {"Tab", 43}, {"Space", 44}, {"Minus", 45},
    {"Equal", 46}, {"BracketLeft", 47}, {"BracketRight", 48}, {"Backslash", 49}, {"Semicolon", 51},
    {"Quote", 52}, {"Backquote", 53}, {"Comma", 54}, {"Period", 55}, {"Slash", 56}, {"CapsLock", 57},
    {"PrintScreen", 70}, {"ScrollLock", 71}, {"Pause", 72}, {"Insert", 73}, {"Home", 74},
    {"PageUp", 75}, {"Delete", 76}, {"End", 77}, {"PageDown", 78}, {"ArrowRight", 79},
    {"ArrowLeft", 80}, {"ArrowDown", 81}, {"ArrowUp", 82}, {"NumLock", 83}, {"NumpadDivide", 84},
    {"NumpadMultiply", 85}, {"NumpadSubtract", 86}, {"NumpadAdd", 87}, {"NumpadEnter", 88},
    {"NumpadDecimal", 99}, {"IntlBackslash", 100}, {"ContextMenu", 101}, {"ControlLeft", 224},
    {"ShiftLeft", 225}, {"AltLeft", 226}, {"MetaLeft", 227}, {"ControlRight", 228},
    {"ShiftRight", 229}, {"AltRight", 230}, {"MetaRight", 231},
};

// The number after `prefix` in `code` ("F12" -> 12), or -1 when `code` is not prefix + digits.
int NumberAfter(std::string_view code, std::string_view prefix) {
    if (code.size() <= prefix.size() || code.size() > prefix.size() + 2 || code.substr(0, prefix.size()) != prefix)
        return -1;
    int n = 0;
    for (char c : code.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

int UsbUsageFromDomCode(std::string_view code) {
    // Usages 4..29 are the letters, 30..38 the digits 1..9 and 39 the digit 0, 58..69 F1..F12,
    // 104..115 F13..F24, 89..97 keypad 1..9 and 98 keypad 0.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return 4 + (code[3] - 'A');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? 39 : 30 + (code[5] - '1');
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
        return code[6] == '0' ? 98 : 89 + (code[6] - '1');
    const int f = NumberAfter(code, "F");
    if (f >= 1 && f <= 12) return 58 + (f - 1);
    if (f >= 13 && f <= 24) return 104 + (f - 13);
    for (const Named& key : kSingles)
        if (key.code == code) return key.usage;
    return 0;
}

}  // namespace web
