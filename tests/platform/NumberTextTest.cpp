/*
 * Tests the conversions between floats and text. FormatG9 prints nine significant digits, pads
 * exponents to three digits and prints infinity as "inf". ReadNumber parses the longest leading
 * number as atof does, then rounds to float, so values past float range become infinite. Both must
 * behave the same under a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/NumberText.h"

namespace {

struct G9Case {
    double value;
    const char* text;
};

TEST(NumberText, WritesNineSignificantDigitsWithThreeDigitExponents) {
    // Floats widened to double show their binary error at nine digits, e.g. 0.2f prints as
    // 0.200000003.
    const G9Case cases[] = {
        {0.0, "0.00000000"},
        {static_cast<double>(0.123f), "0.123000003"},
        {0.5, "0.500000000"},
        {1.0, "1.00000000"},
        {static_cast<double>(0.2f), "0.200000003"},
        {static_cast<double>(-5.00000048f), "-5.00000048"},
        {static_cast<double>(0.00001f), "9.99999975e-006"},
        {static_cast<double>(1522.40979f), "1522.40979"},
        {1e9, "1.00000000e+009"},
        {static_cast<double>(3.0e38f), "3.00000001e+038"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::FormatG9(c.value), c.text) << c.value;
}

struct ReadCase {
    const char* text;
    float value;
};

// Parsing stops at the first character that cannot extend a number: "1.2.3" reads 1.2, "1e+" reads
// 1, and text with no leading number reads 0.
TEST(NumberText, ReadsAsAtofDoesThenRoundsToSingle) {
    const ReadCase cases[] = {
        {"", 0.0f},        {".", 0.0f},       {"abc", 0.0f},     {"1.2.3", 1.2f},
        {"1e3", 1000.0f},  {"2abc", 2.0f},    {"  -4", -4.0f},   {"+0.5", 0.5f},
        {"0.1", 0.1f},     {"1e", 1.0f},      {"1e+", 1.0f},     {"-.5e-1", -0.05f},
        {"e5", 0.0f},      {"-", 0.0f},       {"3-", 3.0f},      {"\t7", 7.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, OutOfRangeNumbersBecomeInfinite) {
    // 1e39 fits in a double but not in a float, so rounding to single gives infinity.
    EXPECT_TRUE(std::isinf(plat::ReadNumber("1e39")));
    EXPECT_TRUE(std::isinf(plat::ReadNumber("1234567890123456789012345678901234567890")));
    EXPECT_TRUE(std::isinf(plat::ReadNumber("-1e400")));
}

TEST(NumberText, IgnoresTheUsersLocale) {
    // A locale with a decimal comma, when the machine has one; the C conversions must not care.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied because the string setlocale returns may be overwritten by the next
    // setlocale call.
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(plat::FormatG9(0.5), "0.500000000");
    EXPECT_EQ(plat::ReadNumber("1.5"), 1.5f);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
