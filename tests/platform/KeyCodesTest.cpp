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

TEST(UsbKeyCodes, GenericModifiers) {
    const std::pair<int, int> cases[] = {
        {vk::LShift, vk::Shift},     {vk::RShift, vk::Shift}, {vk::LControl, vk::Control},
        {vk::RControl, vk::Control}, {vk::LAlt, vk::Alt},     {vk::RAlt, vk::Alt},
        {vk::Control, 0},            {vk::KeyC, 0},           {166, 0},
    };
    for (const auto& [code, generic] : cases) EXPECT_EQ(plat::GenericModifierOf(code), generic) << code;
}

}  // namespace
