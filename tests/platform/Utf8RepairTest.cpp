#include <gtest/gtest.h>

#include "platform/Utf8.h"

namespace {

// Repaired equals the codec's own round trip, for valid and malformed input alike.
TEST(Utf8Repaired, ReplacesEachMalformedByteAndKeepsTheRest) {
    struct Case {
        std::string text, expected;
    };
    const std::string r = "\xef\xbf\xbd";
    const Case cases[] = {
        {"", ""},
        {"sin(x) \xc3\xa9 \xf0\x9f\x98\x80", "sin(x) \xc3\xa9 \xf0\x9f\x98\x80"},
        {"\xff", r},
        {"a\xc3", "a" + r},                       // cut off at the end
        {"\xe2\x82(", r + r + "("},               // cut off inside
        {"\xc0\xaf", r + r},                      // overlong
        {"\xed\xa0\x80", r + r + r},              // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},      // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::utf8::Repaired(c.text), c.expected) << c.text;
        EXPECT_EQ(plat::utf8::Repaired(c.text), plat::utf8::Encode(plat::utf8::Decode(c.text)));
    }
}

}  // namespace
