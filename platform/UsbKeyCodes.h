#pragma once
// Physical keys to Windows virtual-key codes. Keys are named by their USB HID keyboard usage
// (usage page 7), the numbering SDL's scancodes follow, so the table works without a window and
// does not depend on the keyboard layout: the key left of S is A on every layout.
namespace plat {

// The virtual-key code of a USB keyboard usage, or 0 for a key the program has no code for.
int VirtualKeyFromUsbUsage(int usage);

// The generic code of a side-specific modifier (LShift/RShift -> Shift, LControl/RControl ->
// Control, LAlt/RAlt -> Alt), or 0 when `vk` is not one.
int GenericModifierOf(int vk);

}  // namespace plat
