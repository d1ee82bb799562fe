#include <gtest/gtest.h>

#include <map>

#include "platform/Keys.h"
#include "platform/UsbKeyCodes.h"

namespace {

using plat::VirtualKeyFromUsbUsage;
namespace vk = plat::vk;

TEST(UsbKeyCodes, RunsOfLettersDigitsFunctionAndKeypadKeys) {
    for (int i = 0; i < 26; ++i) EXPECT_EQ(VirtualKeyFromUsbUsage(4 + i), 'A' + i) << "letter " << i;
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(VirtualKeyFromUsbUsage(29 + i), '0' + i) << "digit " << i;
    EXPECT_EQ(VirtualKeyFromUsbUsage(39), '0');
    for (int i = 0; i < 12; ++i) EXPECT_EQ(VirtualKeyFromUsbUsage(58 + i), vk::F1 + i) << "F" << i + 1;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(VirtualKeyFromUsbUsage(104 + i), 124 + i) << "F" << i + 13;
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(VirtualKeyFromUsbUsage(88 + i), vk::Numpad0 + i) << "keypad " << i;
    EXPECT_EQ(VirtualKeyFromUsbUsage(98), vk::Numpad0);
}

TEST(UsbKeyCodes, SingleKeys) {
    const std::pair<int, int> cases[] = {
        {40, vk::Enter},     {88, vk::Enter},    {41, vk::Escape},    {42, vk::Backspace},
        {43, vk::Tab},       {44, vk::Space},    {45, vk::Minus},     {46, vk::Equals},
        {47, vk::LBracket},  {48, vk::RBracket}, {49, vk::Backslash}, {51, vk::Semicolon},
        {52, vk::Quote},     {53, vk::Grave},    {54, vk::Comma},     {55, vk::Period},
        {56, vk::Slash},     {73, vk::Insert},   {74, vk::Home},      {75, vk::PageUp},
        {76, vk::Delete},    {77, vk::End},      {78, vk::PageDown},  {79, vk::Right},
        {80, vk::Left},      {81, vk::Down},     {82, vk::Up},        {84, vk::Divide},
        {85, vk::Multiply},  {86, vk::Subtract}, {87, vk::Add},       {99, vk::Decimal},
        {224, vk::LControl}, {225, vk::LShift},  {226, vk::LAlt},     {228, vk::RControl},
        {229, vk::RShift},   {230, vk::RAlt},
        {0, 0}, {3, 0}, {300, 0}, {-1, 0},  // no key, or none we know
    };
    for (const auto& [usage, code] : cases) EXPECT_EQ(VirtualKeyFromUsbUsage(usage), code) << "usage " << usage;
}

TEST(UsbKeyCodes, NoTwoKeysShareACodeExceptTheIntendedTwins) {
    // Keypad Enter reads as Enter; the ISO '#' key sits where the US backslash is.
    const std::map<int, int> twins = {{88, 40}, {50, 49}};
    std::map<int, int> usageOf;
    for (int usage = 0; usage < 256; ++usage) {
        const int code = VirtualKeyFromUsbUsage(usage);
        if (code == 0) continue;
        EXPECT_GT(code, 0);
        EXPECT_LT(code, 256);
        auto [it, fresh] = usageOf.emplace(code, usage);
        if (!fresh) {
            auto twin = twins.find(usage);
            EXPECT_TRUE(twin != twins.end() && twin->second == it->second)
                << "usages " << it->second << " and " << usage << " both give " << code;
        }
    }
}

TEST(UsbKeyCodes, LettersFollowTheLayoutOtherKeysTheirPlace) {
    // (usage, what the key types unshifted, code). Usages: C 6, I 12, J 13, Q 20, R 21, Y 28, Z 29,
    // W 26, M 16, 1 30, [ 47, ; 51, . 55, Enter 40, F1 58, left Control 224. Keys that type no
    // character come as SDL gives them, with bit 30 set.
    constexpr int kNoCharacter = 1 << 30;
    struct Case {
        const char* layout;
        int usage, typed, code;
    };
    const Case cases[] = {
        {"us", 6, 'c', vk::KeyC},
        {"dvorak", 12, 'c', vk::KeyC},  // the key that types c copies
        {"dvorak", 6, 'j', 'J'},        // and the key at the US C place does not
        {"dvorak", 21, 'p', vk::KeyP},
        {"dvorak", 55, 'v', vk::KeyV},
        {"dvorak", 13, 'h', 'H'},
        {"dvorak", 20, '\'', vk::Quote},  // a letter place typing a sign claims no letter
        {"dvorak", 26, ',', vk::Comma},
        {"dvorak", 29, ';', vk::Semicolon},
        {"dvorak", 47, '/', vk::LBracket},  // not a letter place: the place's code
        {"azerty", 20, 'a', vk::KeyA},
        {"azerty", 51, 'm', 'M'},
        {"azerty", 16, ',', vk::Comma},
        {"azerty", 30, '&', '1'},
        {"qwertz", 28, 'z', vk::KeyZ},
        {"qwertz", 51, 0xF6, vk::Semicolon},  // ö: not a Latin letter A to Z, the place's code
        {"russian", 6, 0x441, vk::KeyC},      // с: no Latin letters, shortcuts stay at their places
        {"russian", 13, 0x43E, 'J'},
        {"upper case", 6, 'C', vk::KeyC},
        {"any", 40, '\r', vk::Enter},
        {"any", 58, kNoCharacter | 58, vk::F1},
        {"any", 224, kNoCharacter | 224, vk::LControl},
        {"any", 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromKey(c.usage, c.typed), c.code)
            << c.layout << ": usage " << c.usage << " typing " << c.typed;
}

TEST(UsbKeyCodes, GenericModifiers) {
    const std::pair<int, int> cases[] = {
        {vk::LShift, vk::Shift},     {vk::RShift, vk::Shift}, {vk::LControl, vk::Control},
        {vk::RControl, vk::Control}, {vk::LAlt, vk::Alt},     {vk::RAlt, vk::Alt},
        {vk::Control, 0},            {vk::KeyC, 0},           {166, 0},
    };
    for (const auto& [code, generic] : cases) EXPECT_EQ(plat::GenericModifierOf(code), generic) << code;
}

}  // namespace
