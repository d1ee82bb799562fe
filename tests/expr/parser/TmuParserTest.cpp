// The evaluator binding: when errors surface, what a repeated text costs, how the optimisable
// flag reaches the library, and what passes through from bound functions.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "expr/parser/TmuParser.h"
#include "SlotRig.h"

namespace {

using testrig::EvalError;

// A bound function that counts its calls through the pointer it was defined with.
double CountingIdentity(void* counter, double v) {
    ++*static_cast<int*>(counter);
    return v;
}

double ThrowLogicError(void*, double) { throw std::logic_error("from a bound function"); }

double ThrowParserError(void*, double) { throw TmuParserException(77, "inner failure", "inner text", 4); }

double EvalOwnParser(void* parser, double) { return static_cast<TmuParser*>(parser)->Eval(); }

// 1+1+...+1 with exactly `length` characters (length odd), worth (length + 1) / 2.
std::string SumOfOnes(std::size_t length) {
    std::string text = "1";
    while (text.size() < length) text += "+1";
    return text;
}

TEST(TmuParser, WithoutAnExpressionEveryEvalFailsAtPositionZero) {
    TmuParser p;
    for (int i = 0; i < 2; ++i) {
        TmuParserException e = EvalError(p);
        EXPECT_EQ(e.errorCode, 2);
        EXPECT_EQ(e.message, "Unexpected end of expression at position 0");
        EXPECT_EQ(e.pos, 0);
    }
    // An empty text handed over is a different state with its own error.
    p.SetExpr("");
    EXPECT_EQ(EvalError(p).message, "Expression is empty.");
}

TEST(TmuParser, VariablesAreBoundByReferenceAndAssignable) {
    TmuParser p;
    double x = 1, y = 10;
    p.DefineVar("x", &x);
    p.DefineVar("y", &y);
    p.SetExpr("x*y");
    EXPECT_EQ(p.Eval(), 10);
    x = 4;
    y = 0.5;
    EXPECT_EQ(p.Eval(), 2);
    p.SetExpr("x=3*y");
    EXPECT_EQ(p.Eval(), 1.5);
    EXPECT_EQ(x, 1.5);
}

TEST(TmuParser, OnlyOptimisableFunctionsAreFoldedAtParseTime) {
    for (bool optimisable : {true, false}) {
        SCOPED_TRACE(optimisable);
        TmuParser p;
        double x = 2;
        int count = 0;
        p.DefineVar("x", &x);
        p.DefineFun1("g", CountingIdentity, &count, optimisable);
        p.SetExpr("g(1)");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Eval(), 1);
        EXPECT_EQ(count, optimisable ? 1 : 3);
        // A variable argument is never folded.
        count = 0;
        p.SetExpr("g(x)");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Eval(), 2);
        EXPECT_EQ(count, 3);
    }
}

TEST(TmuParser, HandingOverTheHeldTextAgainKeepsTheParsedForm) {
    TmuParser p;
    int parses = 0;  // g(1) is folded once per parse
    p.DefineFun1("g", CountingIdentity, &parses, true);
    for (int frame = 0; frame < 5; ++frame) {
        p.SetExpr("g(1)+1");
        EXPECT_EQ(p.Eval(), 2);
    }
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(p.GetExpr(), "g(1)+1");
    p.SetExpr("g(1)+2");
    EXPECT_EQ(p.Eval(), 3);
    p.SetExpr("g(1)+1");
    EXPECT_EQ(p.Eval(), 2);
    EXPECT_EQ(parses, 3);
}

TEST(TmuParser, AHeldTextThatFailedToParseFailsAgainAsAFreshParseWould) {
    TmuParser p;
    int parses = 0;  // g(1) is folded once per parse, before the parse reaches the error
    p.DefineFun1("g", CountingIdentity, &parses, true);
    for (int frame = 0; frame < 3; ++frame) {
        p.SetExpr("g(1)+");
        TmuParserException e = EvalError(p);
        EXPECT_EQ(e.errorCode, 2);
        EXPECT_EQ(e.message, "Unexpected end of expression at position 6");
        EXPECT_EQ(e.expression, "g(1)+ ");
        EXPECT_EQ(e.pos, 6);
        EXPECT_EQ(EvalError(p).message, e.message);
    }
    EXPECT_EQ(parses, 1);
    p.SetExpr("g(1)");
    EXPECT_EQ(p.Eval(), 1);
    p.SetExpr("g(1)+");
    EXPECT_EQ(EvalError(p).pos, 6);
    EXPECT_EQ(parses, 3);
    // The text stays the same, but a name it lacked has been defined since: it parses now.
    double y = 6;
    p.SetExpr("y/2");
    EXPECT_EQ(EvalError(p).errorCode, 1);
    p.DefineVar("y", &y);
    p.SetExpr("y/2");
    EXPECT_EQ(p.Eval(), 3);
}

TEST(TmuParser, ATooLongTextFailsAtEvalAndNeverLeavesTheOldExpressionInForce) {
    TmuParser p;
    int oldCalls = 0;
    p.DefineFun1("old", CountingIdentity, &oldCalls, false);
    p.SetExpr("old(7)");
    EXPECT_EQ(p.Eval(), 7);
    const std::string tooLong = SumOfOnes(20001);
    ASSERT_GE(tooLong.size(), 20000u);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NO_THROW(p.SetExpr(tooLong));
        for (int i = 0; i < 2; ++i) {
            TmuParserException e = EvalError(p);
            EXPECT_EQ(e.errorCode, 37);
            EXPECT_EQ(e.message, "Expression too long.");
            EXPECT_EQ(e.expression, tooLong);
        }
    }
    EXPECT_EQ(oldCalls, 1);
    // The old text handed over again is a new text after the refused one: it is in force again.
    p.SetExpr("old(7)");
    EXPECT_EQ(p.Eval(), 7);
    EXPECT_EQ(oldCalls, 2);
}

TEST(TmuParser, TextsJustBelowTheLengthLimitEvaluate) {
    TmuParser p;
    const std::string longest = SumOfOnes(19999);
    p.SetExpr(longest);
    EXPECT_EQ(p.Eval(), 10000);
    p.SetExpr(longest + " ");
    EXPECT_EQ(EvalError(p).message, "Expression too long.");
}

TEST(TmuParser, ExceptionsFromBoundFunctionsPassThroughUnchanged) {
    TmuParser p;
    p.DefineFun1("boom", ThrowLogicError, &p, false);  // the library wants some pointer
    p.DefineFun1("inner", ThrowParserError, &p, false);
    p.SetExpr("1+boom(2)");
    EXPECT_THROW(p.Eval(), std::logic_error);
    EXPECT_FALSE(p.Evaluating());
    p.SetExpr("inner(1)*2");
    TmuParserException e = EvalError(p);
    EXPECT_EQ(e.errorCode, 77);
    EXPECT_EQ(e.message, "inner failure");
    EXPECT_EQ(e.expression, "inner text");
    EXPECT_EQ(e.pos, 4);
    p.SetExpr("5");
    EXPECT_EQ(p.Eval(), 5);
}

TEST(TmuParser, EvaluatingItselfFromABoundFunctionIsRefused) {
    TmuParser p;
    p.DefineFun1("self", EvalOwnParser, &p, false);
    p.SetExpr("1+self(0)");
    TmuParserException e = EvalError(p);
    EXPECT_EQ(e.errorCode, TmuParserException::kRecursiveCall);
    EXPECT_EQ(e.message, "Recursive evaluation of an expression");
    EXPECT_FALSE(p.Evaluating());
    p.SetExpr("2*3");
    EXPECT_EQ(p.Eval(), 6);
}

TEST(TmuParser, TheMeterCountsEveryEvaluationsStepsNestedOnesTooAndEachParseOnce) {
    EvaluationMeter meter;
    TmuParser outer, inner;
    double x = 0.5;
    for (TmuParser* p : {&outer, &inner}) {
        p->MeterIn(&meter);
        p->DefineVar("x", &x);
    }
    // The steps of one evaluation of each text alone.
    inner.SetExpr("sin(sin(sin(x)))");
    inner.Eval();
    const std::uint64_t innerSteps = meter.steps;
    EXPECT_EQ(meter.parses, 1u);
    outer.DefineFun1("call", EvalOwnParser, &inner, false);
    outer.SetExpr("x*2");
    meter = {};
    outer.Eval();
    const std::uint64_t shortSteps = meter.steps;
    EXPECT_GT(innerSteps, shortSteps) << "a longer compiled form counts more steps";

    meter = {};
    for (int i = 0; i < 3; ++i) outer.Eval();
    EXPECT_EQ(meter.steps, 3 * shortSteps);
    EXPECT_EQ(meter.parses, 0u) << "the parsed form is kept";
    outer.SetExpr("x*2");
    outer.Eval();
    EXPECT_EQ(meter.parses, 0u) << "the same text again is no new text";

    // A call of another evaluator counts its steps as well.
    outer.SetExpr("call(x)*2");
    outer.Eval();
    const std::uint64_t callSteps = meter.steps - 4 * shortSteps;
    meter = {};
    outer.Eval();
    EXPECT_EQ(meter.steps, callSteps);
    EXPECT_GT(callSteps, innerSteps);
    EXPECT_EQ(meter.parses, 0u);

    // A new definition makes the next evaluation parse again; a text that fails to parse is
    // counted once, not at every evaluation that raises its error again.
    outer.DefineVar("y", &x);
    outer.Eval();
    EXPECT_EQ(meter.parses, 1u);
    outer.SetExpr("x*");
    for (int i = 0; i < 3; ++i) EvalError(outer);
    EXPECT_EQ(meter.parses, 2u);
    outer.MeterIn(nullptr);
    outer.SetExpr("x");
    const EvaluationMeter before = meter;
    outer.Eval();
    EXPECT_EQ(meter.steps, before.steps) << "an evaluator metered in nothing counts nowhere";
    EXPECT_EQ(meter.parses, before.parses);
}

TEST(TmuParser, TextsReachTheLibraryAsOneByteACharacter) {
    TmuParser p;
    double x = 3;
    p.DefineVar("x", &x);
    // U+00E9 is the single byte E9 to the library, and comes back as the same character.
    p.SetExpr("\xC3\xA9+1");
    TmuParserException e = EvalError(p);
    EXPECT_EQ(e.message, "Unexpected token \"\xC3\xA9+1 \" found at position 0.");
    EXPECT_EQ(e.expression, "\xC3\xA9+1 ");
    // A byte that is no UTF-8 is taken as it is.
    p.SetExpr("1+\xFF");
    EXPECT_EQ(EvalError(p).message, "Unexpected token \"\xC3\xBF \" found at position 2.");
    // Only the low 8 bits of a code point count: U+0178 reaches the library as 'x'.
    p.SetExpr("2*\xC5\xB8");
    EXPECT_EQ(p.Eval(), 6);
}

TEST(TmuParser, InvalidNamesAreRefusedWithTheLibraryError) {
    TmuParser p;
    double v = 0;
    try {
        p.DefineVar("1x", &v);
        ADD_FAILURE() << "accepted";
    } catch (const TmuParserException& e) {
        EXPECT_EQ(e.errorCode, 18);
        EXPECT_FALSE(e.message.empty());
    }
}

}  // namespace
