// The slot functions f0 to f9: a call evaluates the called slot now, whatever its argument;
// errors of the called slot reach the caller; cycles are refused by name, chains work.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SlotRig.h"

namespace {

using testrig::EvalError;

double CountingIdentity(void* counter, double v) {
    ++*static_cast<int*>(counter);
    return v;
}

TEST(SlotFunctions, TheArgumentIsEvaluatedButHasNoInfluence) {
    for (const char* caller : {"f1(x)", "f1(0)", "f1(2*x)", "f1(1/0)", "f1(f1(x))"}) {
        SCOPED_TRACE(caller);
        testrig::SlotRig rig;
        rig.slot[1]->SetExpr("x*x");
        rig.slot[0]->SetExpr(caller);
        // Also with a constant argument the slot is evaluated at call time, not once at parse.
        for (double x : {3.0, -2.0, 0.5}) {
            rig.x = x;
            EXPECT_EQ(rig.slot[0]->Eval(), x * x);
        }
    }
    // The argument is evaluated: a failing argument fails the call.
    testrig::SlotRig rig;
    rig.slot[1]->SetExpr("x");
    rig.slot[0]->SetExpr("f1(f2(x))");
    EXPECT_EQ(EvalError(*rig.slot[0]).message, "Unexpected end of expression at position 0");
}

TEST(SlotFunctions, ACallUsesTheCalledSlotsParsedFormWithTheCurrentVariables) {
    testrig::SlotRig rig;
    int parses = 0;  // g(1) is folded once per parse of slot 1
    rig.slot[1]->DefineFun1("g", CountingIdentity, &parses, true);
    rig.slot[1]->SetExpr("g(1)*a*x");
    rig.slot[0]->SetExpr("f1(0)+1");
    rig.a = 2;
    rig.x = 3;
    EXPECT_EQ(rig.slot[0]->Eval(), 7);
    rig.a = -1;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.slot[0]->Eval(), -2);
    EXPECT_EQ(parses, 1);
}

TEST(SlotFunctions, ASlotNeverGivenATextFailsItsCallers) {
    testrig::SlotRig rig;
    rig.x = 0.5;
    rig.slot[9]->SetExpr("atan(f1(x)*4)/x/1.608");
    TmuParserException e = EvalError(*rig.slot[9]);
    EXPECT_EQ(e.errorCode, 2);
    EXPECT_EQ(e.message, "Unexpected end of expression at position 0");
    EXPECT_EQ(e.pos, 0);
    // Once slot 1 holds a text, the same caller works.
    rig.slot[1]->SetExpr("x*x");
    EXPECT_EQ(rig.slot[9]->Eval(), std::atan(0.25 * 4) * 1.0000000000000406 / 0.5 / 1.608);
}

TEST(SlotFunctions, TheCalledSlotsErrorReachesTheCallerUnchanged) {
    testrig::SlotRig rig;
    rig.slot[1]->SetExpr("1+");
    rig.slot[0]->SetExpr("2*f1(x)");
    TmuParserException e = EvalError(*rig.slot[0]);
    EXPECT_EQ(e.errorCode, 2);
    EXPECT_EQ(e.message, "Unexpected end of expression at position 3");
    EXPECT_EQ(e.expression, "1+ ");
    // A call made in one branch only fails only where that branch is taken.
    rig.slot[0]->SetExpr("x<0 ? f1(x) : x");
    rig.x = 1;
    EXPECT_EQ(rig.slot[0]->Eval(), 1);
    rig.x = -1;
    EXPECT_EQ(EvalError(*rig.slot[0]).message, "Unexpected end of expression at position 3");
}

struct CycleCase {
    std::vector<std::string> texts;  // slot k gets texts[k]
    int evaluated;
    const char* message;
};

class Cycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(Cycles, AreRefusedByNameAndLeaveEverySlotUsable) {
    const CycleCase& c = GetParam();
    testrig::SlotRig rig;
    rig.x = 1.5;
    for (std::size_t k = 0; k < c.texts.size(); ++k) rig.slot[k]->SetExpr(c.texts[k]);
    for (int attempt = 0; attempt < 2; ++attempt) {
        TmuParserException e = EvalError(*rig.slot[c.evaluated]);
        EXPECT_EQ(e.errorCode, TmuParserException::kRecursiveCall);
        EXPECT_EQ(e.message, c.message);
    }
    for (int k = 0; k < SlotFunctions::kSlots; ++k) {
        EXPECT_FALSE(rig.slot[k]->Evaluating());
        EXPECT_EQ(rig.Run(k, "x+" + std::to_string(k)), 1.5 + k);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SlotFunctions, Cycles,
    ::testing::Values(CycleCase{{"f0(x)"}, 0, "Recursive call of slot function \"f0\""},
                      CycleCase{{"1+f1(x)", "f0(0)*2"}, 1, "Recursive call of slot function \"f1\""},
                      CycleCase{{"f1(x)", "f2(x)+1", "2*f0(0)"}, 0, "Recursive call of slot function \"f0\""},
                      CycleCase{{"f1(x)", "f2(x)+1", "2*f0(0)"}, 2, "Recursive call of slot function \"f2\""},
                      // The cycle need not pass through the slot evaluated first.
                      CycleCase{{"f1(x)", "x<0 ? 0 : f2(x)", "f1(x)"}, 0, "Recursive call of slot function \"f1\""}));

TEST(SlotFunctions, ChainsWithoutACycleWorkThroughAllSlots) {
    testrig::SlotRig rig;
    rig.slot[0]->SetExpr("x*10");
    for (int k = 1; k < SlotFunctions::kSlots; ++k) rig.slot[k]->SetExpr("f" + std::to_string(k - 1) + "(x)+1");
    rig.x = 2;
    EXPECT_EQ(rig.slot[9]->Eval(), 29);
    rig.x = -1;
    EXPECT_EQ(rig.slot[9]->Eval(), -1);
    // A slot called twice in one expression, side by side, is no cycle.
    rig.slot[1]->SetExpr("x");
    rig.slot[2]->SetExpr("f1(x)+1");
    rig.slot[3]->SetExpr("f1(x)*f2(x)+f2(0)");
    rig.x = 3;
    EXPECT_EQ(rig.slot[3]->Eval(), 16);
}

}  // namespace

namespace {

// Ten levels that each call the level below ten times: evaluated afresh every time this would
// be 10^9 evaluations for one value.
TEST(SlotFunctions, RepeatedCallsCostOneEvaluationPerSlotAndValue) {
    testrig::SlotRig rig;
    int evaluations = 0;
    rig.slot[0]->DefineFun1("count", CountingIdentity, &evaluations, false);
    rig.slot[0]->SetExpr("count(x)*a");
    for (int k = 1; k < 10; ++k) {
        std::string sum = "f" + std::to_string(k - 1) + "(x)";
        for (int n = 1; n < 10; ++n) sum += "+f" + std::to_string(k - 1) + "(0)";
        rig.slot[k]->SetExpr("(" + sum + ")/10");
    }
    rig.a = 2;
    for (double x : {1.0, -3.0, 0.25}) {
        rig.x = x;
        EXPECT_DOUBLE_EQ(rig.slot[9]->Eval(), 2 * x);
    }
    EXPECT_EQ(evaluations, 3);
    // A change of any watched variable or of any slot's text is seen at once.
    rig.a = 5;
    EXPECT_DOUBLE_EQ(rig.slot[9]->Eval(), 5 * 0.25);
    rig.slot[0]->SetExpr("count(x)*a+1");
    EXPECT_DOUBLE_EQ(rig.slot[9]->Eval(), 5 * 0.25 + 1);
    rig.slot[4]->SetExpr("f3(x)*2");
    EXPECT_DOUBLE_EQ(rig.slot[9]->Eval(), 2 * (5 * 0.25 + 1));
}

TEST(SlotFunctions, SlotsThatAssignAreEvaluatedAtEveryCall) {
    testrig::SlotRig rig;
    rig.slot[1]->SetExpr("b=b+1");
    rig.slot[0]->SetExpr("f1(0)+f1(0)+f1(0)");
    rig.b = 0;
    EXPECT_EQ(rig.slot[0]->Eval(), 1 + 2 + 3);
    EXPECT_EQ(rig.b, 3);
}

// "fK(x)+fK(x)+..." `times` times: a level of a fan-out through the slots.
std::string CallsOf(int k, int times = 10) {
    std::string sum = "f" + std::to_string(k) + "(x)";
    for (int n = 1; n < times; ++n) sum += "+f" + std::to_string(k) + "(x)";
    return sum;
}

// A comparison is no assignment: a slot comparing with ">=" (or "<=", "==", "!=") leaves the
// remembered values in use, so calls that fan out through the slots still cost one evaluation per
// slot (ten of them, each calling the one before ten times, would otherwise take 10^9).
TEST(SlotFunctions, ComparisonsKeepRepeatedCallsRememberedButAssignmentsDoNot) {
    struct Case {
        const char* text;
        bool assigns;
    };
    const Case cases[] = {{"x>=1", false}, {"x<=1", false}, {"x==1", false}, {"x!=1", false},
                          {"(x>=1)+(x==2)", false}, {"b=1", true}, {"x>=1?b=1:0", true},
                          // The library reads "+=" as "+" then "=", an error: never assigns.
                          {"b+=1", false}, {"b*=2", false}};
    for (const Case& c : cases) {
        testrig::SlotRig rig;
        rig.slot[0]->SetExpr(c.text);
        EXPECT_FALSE(rig.slot[0]->MayAssign()) << c.text << ": nothing is assigned before a parse";
        try {
            rig.slot[0]->Eval();
        } catch (const TmuParserException&) {
        }
        EXPECT_EQ(rig.slot[0]->MayAssign(), c.assigns) << c.text;
    }

    testrig::SlotRig rig;
    int evaluations = 0;
    rig.slot[0]->DefineFun1("count", CountingIdentity, &evaluations, false);
    rig.slot[0]->SetExpr("count(x)>=0");
    // Four levels, so that evaluating afresh shows in the count without taking long.
    for (int k = 1; k < 5; ++k) rig.slot[k]->SetExpr(CallsOf(k - 1));
    rig.x = 1;
    EXPECT_DOUBLE_EQ(rig.slot[4]->Eval(), 1e4);
    EXPECT_EQ(evaluations, 1);
}

// A text with a stray "=" that the library refuses to parse assigns nothing, so it must leave
// the remembered values in use: it did not, and a fan-out through the other nine slots hung.
// A text that assigns is known once it parses, even when that happens inside a call.
TEST(SlotFunctions, OnlyTextsThatParseCountAsAssigning) {
    for (const char* neverParses : {"\xd7=1", "b=", "=1", "b=1)"}) {
        SCOPED_TRACE(neverParses);
        testrig::SlotRig rig;
        int evaluations = 0;
        rig.slot[1]->DefineFun1("count", CountingIdentity, &evaluations, false);
        rig.slot[0]->SetExpr(neverParses);
        rig.slot[1]->SetExpr("count(x)");
        for (int k = 2; k < 6; ++k) rig.slot[k]->SetExpr(CallsOf(k - 1));
        rig.x = 1;
        EXPECT_THROW(rig.slot[0]->Eval(), TmuParserException);
        EXPECT_DOUBLE_EQ(rig.slot[5]->Eval(), 1e4);
        EXPECT_EQ(evaluations, 1);
    }

    // The assigning slot is first parsed inside the first of three calls.
    testrig::SlotRig rig;
    rig.slot[2]->SetExpr("b=b+1");
    rig.slot[1]->SetExpr("f2(0)");
    rig.slot[0]->SetExpr("f1(0)+f1(0)+f1(0)");
    rig.b = 0;
    EXPECT_EQ(rig.slot[0]->Eval(), 1 + 2 + 3);
    EXPECT_EQ(rig.b, 3);
}

// With a slot that assigns, every call evaluates afresh, and nine levels of ten calls each
// would take 10^9 evaluations for one value: a frame that never ends. One value may evaluate
// slots 1000 times; the call beyond raises an error, and the next value counts from nothing.
TEST(SlotFunctions, OneValueMayEvaluateSlotsAThousandTimes) {
    testrig::SlotRig rig;
    rig.Run(0, "b=b+1");
    for (int k = 1; k < 10; ++k) rig.slot[k]->SetExpr(CallsOf(k - 1));
    rig.b = 0;
    const TmuParserException error = EvalError(*rig.slot[9]);
    EXPECT_EQ(error.errorCode, TmuParserException::kTooManyCalls);
    EXPECT_EQ(error.message, "Too many slot function calls for one value");
    EXPECT_GT(rig.b, 0);
    EXPECT_LT(rig.b, 1000);

    // Slot 1 calls slot 0 nine times (10 evaluations a call of f1), slot 2 calls slot 1 nine
    // times (91 a call of f2): ten calls of f2 and nine of f1 make exactly 1000.
    rig.slot[1]->SetExpr(CallsOf(0, 9));
    rig.slot[2]->SetExpr(CallsOf(1, 9));
    const std::string thousand = CallsOf(2, 10) + "+" + CallsOf(1, 9);
    rig.slot[3]->SetExpr(thousand);
    rig.slot[4]->SetExpr(thousand + "+f0(x)");
    for (int value = 0; value < 3; ++value) {
        rig.b = 0;
        // b counts the evaluations of slot 0 (the last one is the value of the sum's last term).
        EXPECT_NO_THROW(rig.slot[3]->Eval()) << "value " << value;
        EXPECT_EQ(rig.b, 10 * 81 + 9 * 9);
    }
    EXPECT_EQ(EvalError(*rig.slot[4]).errorCode, TmuParserException::kTooManyCalls);
}

TEST(SlotFunctions, ErrorsAreRaisedAtEveryCallNotRemembered) {
    testrig::SlotRig rig;
    rig.slot[1]->SetExpr("x>0 ? f2(0) : 1");
    rig.slot[0]->SetExpr("f1(0)");
    rig.x = -1;
    EXPECT_EQ(rig.slot[0]->Eval(), 1);
    rig.x = 1;
    EXPECT_THROW(rig.slot[0]->Eval(), TmuParserException);
    rig.slot[2]->SetExpr("7");
    EXPECT_EQ(rig.slot[0]->Eval(), 7);
}

}  // namespace
