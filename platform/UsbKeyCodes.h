#pragma once
// Physical keys to Windows virtual-key codes. Keys are named by their USB HID keyboard usage
// (usage page 7), the numbering SDL's scancodes follow, so the table works without a window.
// The table itself is by place (the key left of S on a US keyboard is A); VirtualKeyFromKey puts
// the active layout's letters on top of it.
namespace plat {

// The virtual-key code of a USB keyboard usage, or 0 for a key the program has no code for.
int VirtualKeyFromUsbUsage(int usage);

// The virtual-key code of a key as the active layout labels it, from its usage and the character
// it types unshifted (a Unicode code point; anything else for a key that types none). Letter codes
// follow the layout, as they do on Windows: the key that types "c" is C, on Dvorak as on QWERTY,
// so Ctrl+C is where the user sees it. A key at a letter's place that types a sign instead gets
// that sign's code, so it claims no letter another key types. Every other key keeps the code of
// its place: digits, punctuation, function and editing keys, and the letter keys of layouts
// without Latin letters, where shortcuts stay at the Latin positions.
int VirtualKeyFromKey(int usage, int typed);

// The generic code of a side-specific modifier (LShift/RShift -> Shift, LControl/RControl ->
// Control, LAlt/RAlt -> Alt), or 0 when `vk` is not one.
int GenericModifierOf(int vk);

}  // namespace plat
