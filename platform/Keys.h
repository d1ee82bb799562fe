/*
 * Names the virtual-key codes the program tests by name. Key0 and Key9, Numpad0 and Numpad9, and
 * F1 and F12 are only the ends of their ranges; the codes between them have no names here.
 */
#pragma once
// Windows virtual-key codes, the key numbering the whole program uses.
namespace plat::vk {
enum : int {
    Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Alt = 18, Pause = 19,
    CapsLock = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
    Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
    Key0 = 48, Key9 = 57, KeyA = 65, KeyC = 67, KeyP = 80, KeyR = 82, KeyV = 86, KeyX = 88, KeyZ = 90,
    Numpad0 = 96, Numpad9 = 105, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
    F1 = 112, F12 = 123,
    // The side-specific modifiers, which InputState folds into Shift, Control and Alt when it
    // reads what is held.
    LShift = 160, RShift = 161, LControl = 162, RControl = 163, LAlt = 164, RAlt = 165,
    Semicolon = 186, Equals = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191, Grave = 192,
    LBracket = 219, Backslash = 220, RBracket = 221, Quote = 222,
};
}  // namespace plat::vk
