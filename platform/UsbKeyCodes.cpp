#include "platform/UsbKeyCodes.h"

#include "platform/Keys.h"

namespace plat {

namespace {

// Usages 4..29 are the letters A..Z, 30..38 the digits 1..9 and 39 the digit 0,
// 58..69 F1..F12, 104..115 F13..F24, 89..97 keypad 1..9 and 98 keypad 0.
constexpr int kUsageA = 4, kUsageZ = 29, kUsage1 = 30, kUsage9 = 38, kUsage0 = 39;
constexpr int kUsageF1 = 58, kUsageF12 = 69, kUsageF13 = 104, kUsageF24 = 115;
constexpr int kUsageKeypad1 = 89, kUsageKeypad9 = 97, kUsageKeypad0 = 98;

struct Pair {
    int usage;
    int vk;
};

// Everything that is not a run of letters, digits or function keys.
constexpr Pair kSingles[] = {
    {40, vk::Enter},      {41, vk::Escape},    {42, vk::Backspace}, {43, vk::Tab},
    {44, vk::Space},      {45, vk::Minus},     {46, vk::Equals},    {47, vk::LBracket},
    {48, vk::RBracket},   {49, vk::Backslash}, {50, vk::Backslash},  // 50: the non-US # key
    {51, vk::Semicolon},  {52, vk::Quote},     {53, vk::Grave},     {54, vk::Comma},
    {55, vk::Period},     {56, vk::Slash},     {57, vk::CapsLock},
    {70, 44},             // Print Screen
    {71, 145},            // Scroll Lock
    {72, vk::Pause},      {73, vk::Insert},    {74, vk::Home},      {75, vk::PageUp},
    {76, vk::Delete},     {77, vk::End},       {78, vk::PageDown},  {79, vk::Right},
    {80, vk::Left},       {81, vk::Down},      {82, vk::Up},
    {83, 144},            // Num Lock
    {84, vk::Divide},     {85, vk::Multiply},  {86, vk::Subtract},  {87, vk::Add},
    {88, vk::Enter},      // keypad Enter reads as Enter, as it does on Windows
    {99, vk::Decimal},
    {100, 226},           // the extra key beside left Shift on ISO keyboards
    {101, 93},            // Application (menu) key
    {224, vk::LControl},  {225, vk::LShift},   {226, vk::LAlt},     {227, 91},  // left GUI
    {228, vk::RControl},  {229, vk::RShift},   {230, vk::RAlt},     {231, 92},  // right GUI
};

struct Sign {
    int character;
    int vk;
};

// The signs that US keys type unshifted, with their codes.
constexpr Sign kSigns[] = {
    {';', vk::Semicolon}, {'=', vk::Equals},   {',', vk::Comma},     {'-', vk::Minus},
    {'.', vk::Period},    {'/', vk::Slash},    {'`', vk::Grave},     {'[', vk::LBracket},
    {'\\', vk::Backslash}, {']', vk::RBracket}, {'\'', vk::Quote},
};

}  // namespace

int VirtualKeyFromKey(int usage, int typed) {
    if (typed >= 'a' && typed <= 'z') return vk::KeyA + (typed - 'a');
    if (typed >= 'A' && typed <= 'Z') return vk::KeyA + (typed - 'A');
    if (usage >= kUsageA && usage <= kUsageZ)
        for (const Sign& sign : kSigns)
            if (sign.character == typed) return sign.vk;
    return VirtualKeyFromUsbUsage(usage);
}

int VirtualKeyFromUsbUsage(int usage) {
    if (usage >= kUsageA && usage <= kUsageZ) return vk::KeyA + (usage - kUsageA);
    if (usage >= kUsage1 && usage <= kUsage9) return vk::Key0 + 1 + (usage - kUsage1);
    if (usage == kUsage0) return vk::Key0;
    if (usage >= kUsageF1 && usage <= kUsageF12) return vk::F1 + (usage - kUsageF1);
    if (usage >= kUsageF13 && usage <= kUsageF24) return vk::F12 + 1 + (usage - kUsageF13);
    if (usage >= kUsageKeypad1 && usage <= kUsageKeypad9)
        return vk::Numpad0 + 1 + (usage - kUsageKeypad1);
    if (usage == kUsageKeypad0) return vk::Numpad0;
    for (const Pair& p : kSingles)
        if (p.usage == usage) return p.vk;
    return 0;
}

int GenericModifierOf(int code) {
    switch (code) {
        case vk::LShift: case vk::RShift: return vk::Shift;
        case vk::LControl: case vk::RControl: return vk::Control;
        case vk::LAlt: case vk::RAlt: return vk::Alt;
        default: return 0;
    }
}

}  // namespace plat
