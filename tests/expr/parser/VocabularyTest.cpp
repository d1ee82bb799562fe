// Every name an expression may use, with the values the program is known for: the program's own
// trigonometry with its shifted constants, the library's functions and operators, and the names
// that must not exist.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "SlotRig.h"

namespace {

// NaN compares unequal to everything, itself included, so a NaN expectation can never pass
// EXPECT_EQ; EvaluateToTheLastDigit checks it with std::isnan instead.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinities compare equal under IEEE arithmetic, so cases such as "1/0" and "log(0)" can use the
// exact comparison.
const double kInf = std::numeric_limits<double>::infinity();

// One value case: the text runs in slot 0 with x set from the case, while a to d are fixed by the
// test.
struct ValueCase {
    const char* text;
    double x;
    double expected;  // compared exactly; NaN expects NaN
};

// GoogleTest finds this PrintTo by argument-dependent lookup and uses it to name a case in failure
// output, showing the text and x rather than the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.text << "\" at x=" << c.x; }

class Values : public ::testing::TestWithParam<ValueCase> {};

// Each case builds a fresh SlotRig, so a text that assigns to a variable cannot change what a
// later case sees.
TEST_P(Values, EvaluateToTheLastDigit) {
    const ValueCase& c = GetParam();
    testrig::SlotRig rig;
    rig.x = c.x;
    // The four parameters get distinct values, so the Parameters cases show which name was read:
    // "a+b+c+d" is 2+3+5+7 = 17, and "a*x+b" at x=10 is 2*10+3 = 23.
    rig.a = 2;
    rig.b = 3;
    rig.c = 5;
    rig.d = 7;
    // Run hands the text over and evaluates it once; a text that fails throws out of Run, and the
    // case fails with the uncaught exception.
    const double v = rig.Run(0, c.text);
    // Any NaN satisfies a NaN expectation; the sign and payload are not checked.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(v)) << v;
    } else {
        EXPECT_EQ(v, c.expected);
    }
}

// The same test body serves every suite below; the suite name only labels the instances.
INSTANTIATE_TEST_SUITE_P(
    Constants, Values,
    ::testing::Values(ValueCase{"pi", 0, 3.141592653589793}, ValueCase{"_e", 0, 2.718281828459045},
                      ValueCase{"2*pi", 0, 6.283185307179586}));

// sin, tan: the C library; cos: the sine of (1.57079637 - v); asin, acos, atan: the C library
// times 1.0000000000000406.
INSTANTIATE_TEST_SUITE_P(
    ProgramTrigonometry, Values,
    ::testing::Values(ValueCase{"cos(0)", 0, 0.9999999999999991}, ValueCase{"cos(pi/2)", 0, 4.320510349486993e-08},
                      ValueCase{"cos(x)", 1, 0.5403023422239801}, ValueCase{"sin(pi/6)", 0, 0.49999999999999994},
                      ValueCase{"sin(x)", 0, 0.0}, ValueCase{"tan(pi/4)", 0, 0.9999999999999999},
                      ValueCase{"asin(1)", 0, 1.5707963267949603}, ValueCase{"acos(-1)", 0, 3.1415926535899206},
                      ValueCase{"acos(0.5)", 0, 1.0471975511966405}, ValueCase{"atan(1)", 0, 0.7853981633974801},
                      ValueCase{"asin(2)", 0, kNaN}, ValueCase{"acos(-1.5)", 0, kNaN}));

// mod is C's fmod: the sign of the dividend, NaN for a zero divisor or an infinite dividend.
INSTANTIATE_TEST_SUITE_P(
    Mod, Values,
    ::testing::Values(ValueCase{"mod(-7, 3)", 0, -1}, ValueCase{"mod(7, -3)", 0, 1}, ValueCase{"mod(5.5, 2)", 0, 1.5},
                      ValueCase{"mod(x, 0)", 0, kNaN}, ValueCase{"mod(x, 0)", 3.25, kNaN},
                      ValueCase{"mod(1/0, 2)", 0, kNaN}, ValueCase{"mod(3, 1/0)", 0, 3},
                      ValueCase{"mod(x, 2.5)", -6, -1}));

// The library's own functions; its asinh and atanh are logarithm formulas, which differ from the
// C library's in the last digit.
INSTANTIATE_TEST_SUITE_P(
    LibraryFunctions, Values,
    ::testing::Values(ValueCase{"log(100)", 0, 2}, ValueCase{"log(2)", 0, 0.3010299956639812},
                      ValueCase{"log10(1000)", 0, 3}, ValueCase{"ln(10)", 0, 2.302585092994046},
                      ValueCase{"ln(_e)", 0, 1}, ValueCase{"log2(8)", 0, 3}, ValueCase{"exp(1)", 0, 2.718281828459045},
                      ValueCase{"sqrt(2)", 0, 1.4142135623730951}, ValueCase{"sqrt(x)", -1, kNaN},
                      ValueCase{"abs(-2.5)", 0, 2.5}, ValueCase{"sinh(1)", 0, 1.1752011936438014},
                      ValueCase{"cosh(1)", 0, 1.5430806348152437}, ValueCase{"tanh(1)", 0, 0.7615941559557649},
                      ValueCase{"asinh(1)", 0, 0.8813735870195429}, ValueCase{"acosh(2)", 0, 1.3169578969248166},
                      ValueCase{"atanh(0.5)", 0, 0.5493061443340549}, ValueCase{"sign(-3)", 0, -1},
                      ValueCase{"sign(0)", 0, 0}, ValueCase{"sign(0.25)", 0, 1}, ValueCase{"rint(2.5)", 0, 3},
                      ValueCase{"rint(-2.5)", 0, -2}, ValueCase{"rint(0.49)", 0, 0}, ValueCase{"rint(-0.51)", 0, -1},
                      ValueCase{"atan2(1, 0)", 0, 1.5707963267948966}, ValueCase{"atan2(0, -1)", 0, 3.141592653589793},
                      ValueCase{"atan2(-1, -1)", 0, -2.356194490192345}, ValueCase{"sum(1, 2, 3)", 0, 6},
                      ValueCase{"sum(x)", 4, 4}, ValueCase{"avg(1, 2, 3, 4)", 0, 2.5}, ValueCase{"min(3, -1, 2)", 0, -1},
                      ValueCase{"max(3, -1, 2)", 0, 3}, ValueCase{"ln(-1)", 0, kNaN}, ValueCase{"log(0)", 0, -kInf}));

// Comparisons and logical operators give exactly 0 or 1, so "0||3" is 1, not 3; division by zero
// raises no error and gives an infinity or NaN.
INSTANTIATE_TEST_SUITE_P(
    Operators, Values,
    ::testing::Values(ValueCase{"1+2*3-4/8", 0, 6.5}, ValueCase{"2^10", 0, 1024}, ValueCase{"2^-1", 0, 0.5},
                      ValueCase{"-x", 3, -3}, ValueCase{"(1+2)*3", 0, 9}, ValueCase{"1<2", 0, 1},
                      ValueCase{"2<1", 0, 0}, ValueCase{"2>1", 0, 1}, ValueCase{"1<=1", 0, 1},
                      ValueCase{"1>=2", 0, 0}, ValueCase{"x==2", 2, 1}, ValueCase{"x!=2", 2, 0},
                      ValueCase{"1&&0", 0, 0}, ValueCase{"1&&2", 0, 1}, ValueCase{"0||0", 0, 0},
                      ValueCase{"0||3", 0, 1}, ValueCase{"x<0 ? -1 : 1", -2, -1}, ValueCase{"x<0 ? -1 : 1", 2, 1},
                      ValueCase{"1/0", 0, kInf}, ValueCase{"-1/0", 0, -kInf}, ValueCase{"0/0", 0, kNaN},
                      ValueCase{"+3", 0, 3}));

// These cases read the values 2, 3, 5 and 7 that EvaluateToTheLastDigit assigns to a to d.
INSTANTIATE_TEST_SUITE_P(Parameters, Values,
                         ::testing::Values(ValueCase{"a", 0, 2}, ValueCase{"a*x+b", 10, 23},
                                           ValueCase{"a+b+c+d", 0, 17}, ValueCase{"d-c", 0, 2}));

// One failing text, with the library's numeric error code and its full message, both compared
// exactly.
struct ErrorCase {
    const char* text;
    int code;
    const char* message;
};

// Only the text is printed, since it alone tells the cases apart in the output.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Errors : public ::testing::TestWithParam<ErrorCase> {};

// Every error here, an empty text included, must surface at Eval, never at SetExpr.
TEST_P(Errors, FailAtEvalWithTheLibraryMessage) {
    const ErrorCase& c = GetParam();
    testrig::SlotRig rig;
    // SetExpr only stores the text, so even a text that cannot parse must be accepted here.
    ASSERT_NO_THROW(rig.slot[0]->SetExpr(c.text));
    try {
        const double v = rig.slot[0]->Eval();
        // Reaching this line means the text evaluated; ADD_FAILURE records a failure with the
        // value and lets the test end normally.
        ADD_FAILURE() << "evaluated to " << v;
    } catch (const TmuParserException& e) {
        EXPECT_EQ(e.errorCode, c.code);
        EXPECT_EQ(e.message, c.message);
        // what() must return the same text as the message field, so code that reads only what()
        // sees the library message too.
        EXPECT_STREQ(e.what(), c.message);
    }
}

// Names outside the vocabulary: the library's "_pi" is gone, names are case-sensitive, and
// neither the C names nor a bare "e" exist.
INSTANTIATE_TEST_SUITE_P(
    UnknownNames, Errors,
    ::testing::Values(ErrorCase{"_pi", 1, "Unexpected token \"_pi\" found at position 0."},
                      ErrorCase{"2*_pi", 1, "Unexpected token \"_pi\" found at position 2."},
                      ErrorCase{"e", 1, "Unexpected token \"e\" found at position 0."},
                      ErrorCase{"PI", 1, "Unexpected token \"PI\" found at position 0."},
                      ErrorCase{"fmod(5, 3)", 1, "Unexpected token \"fmod\" found at position 0."},
                      ErrorCase{"y", 1, "Unexpected token \"y\" found at position 0."}));

// Positions in these messages can run one past the text: "x+" reports position 3 and "sin("
// position 5, and the token quoted for "5%3" ends in a space.
INSTANTIATE_TEST_SUITE_P(
    Syntax, Errors,
    ::testing::Values(ErrorCase{"x+", 2, "Unexpected end of expression at position 3"},
                      ErrorCase{"sin(", 2, "Unexpected end of expression at position 5"},
                      ErrorCase{"", 25, "Expression is empty."}, ErrorCase{"(1", 11, "Missing parenthesis"},
                      ErrorCase{"1)", 7, "Unexpected parenthesis \")\" at position 1"},
                      ErrorCase{"1 2", 5, "Unexpected value \"2\" found at position 2"},
                      ErrorCase{"5%3", 1, "Unexpected token \"%3 \" found at position 1."}));

}  // namespace
