/*
 * Checks the UTF-8 codec and Trim against tables of inputs and expected results. Decode is
 * expected to put one U+FFFD in place of every byte that neither starts nor continues a valid
 * sequence. Encode is expected to give back the bytes Decode read and to replace values that are
 * not characters. Next reports the byte length of the one character at an offset, or zero.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Trim.h"

namespace {

// A bad sequence costs one replacement per byte, not one per sequence: a three-byte lead cut off
// after two bytes gives two, and a four-byte form past the range gives four.
TEST(Utf8, DecodesAndReplacesEachMalformedByte) {
    struct Case { const char* name; std::string in; std::u32string out; };
    const Case cases[] = {
        {"ascii", "x+1", U"x+1"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"lone continuation byte", "a\x80" "b", U"a\uFFFD" "b"},
        {"sequence cut by the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"sequence cut by ascii", "\xE2\x82" "b", U"\uFFFD\uFFFD" "b"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xF5\xFF\xFE", U"\uFFFD\uFFFD\uFFFD"},
        {"highest character", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"embedded zero", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) {
        // The case name shows in any failure, so a table row can be told apart without its bytes.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::utf8::Decode(c.in), c.out);
    }
}

TEST(Utf8, EncodesWhatItDecodesAndReplacesNonCharacters) {
    const std::string text = "x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(plat::utf8::Encode(plat::utf8::Decode(text)), text);
    // A surrogate and a value past the range both come out as the three-byte replacement, not as
    // their own encoding.
    EXPECT_EQ(plat::utf8::Encode(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(plat::utf8::Encode(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}

// A length of zero means no complete valid character starts at that offset, and the code stays 0.
// This covers an offset at the very end ("x" at 1), a cut sequence and an overlong one.
TEST(Utf8, NextReportsTheLengthOfOneCharacterOrZero) {
    struct Case { std::string text; std::size_t at, length; char32_t code; };
    const Case cases[] = {{"ab", 1, 1, U'b'},           {"a\xC3\xA9", 1, 2, U'\u00E9'},
                          {"\xE0\x80\xAF", 0, 0, 0},   {"\xE2\x82", 0, 0, 0},
                          {"x", 1, 0, 0},                {"\xF0\x9F\x98\x80", 0, 4, U'\U0001F600'}};
    for (const auto& c : cases) {
        char32_t code = 0;
        EXPECT_EQ(plat::utf8::Next(c.text, c.at, code), c.length) << c.at;
        EXPECT_EQ(code, c.code) << c.at;
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersFromBothEnds) {
    // Only ASCII blanks and control bytes go from the ends; the bytes of a multibyte character at
    // an edge stay.
    EXPECT_EQ(plat::Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(plat::Trim("\x01\x1f"), "");
    EXPECT_EQ(plat::Trim("\xC3\xA9 "), "\xC3\xA9");
}

}  // namespace
