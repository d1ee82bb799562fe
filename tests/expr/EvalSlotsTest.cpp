// The expression set as the application builds it: the texts it starts from, the vocabulary in
// every slot, the slot functions as tracing uses them, cycles, and very long texts.
#include <string>

#include "EvalFixture.h"

namespace {

using fake::DrawCall;
using EvalSlots = EvalTest;

double CountingIdentity(void* counter, double v) {
    ++*static_cast<int*>(counter);
    return v;
}

std::string EvalMessage(TmuParser& p) {
    try {
        p.Eval();
    } catch (const TmuParserException& e) {
        return e.message;
    }
    return "(no error)";
}

TEST_F(EvalSlots, StartFromThePanelTextsWithNothingHandedToTheEvaluators) {
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(exprs().Expr[k], gui().txtExpr[k]->GetText()) << k;
        EXPECT_EQ(exprs().Enable[k], 0);
        EXPECT_EQ(exprs().Bold[k], 0.0f);
        EXPECT_EQ(EvalMessage(*exprs().Parser[k]), "Unexpected end of expression at position 0") << k;
    }
    EXPECT_EQ(exprs().Expr[5], "(b*x)*Exp(1.0-b*x)") << "not lower-cased";
    EXPECT_EQ(exprs().x, 0.0);
}

TEST_F(EvalSlots, EverySlotHasTheProgramsVocabulary) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"cos(0)", 0.9999999999999991}, {"cos(pi/2)", 4.320510349486993e-08},
                 {"asin(1)", 1.5707963267949603}, {"acos(-1)", 3.1415926535899206},
                 {"atan(1)", 0.7853981633974801}, {"tan(0)", 0},
                 {"sin(0)", 0}, {"mod(-7, 3)", -1}, {"log(1000)", 3}, {"_e", 2.718281828459045}};
    for (int k = 0; k < 10; ++k) {
        TmuParser& p = *exprs().Parser[k];
        for (const auto& c : cases) {
            p.SetExpr(c.text);
            EXPECT_EQ(p.Eval(), c.value) << "slot " << k << ": " << c.text;
        }
        p.SetExpr("_pi");
        EXPECT_EQ(EvalMessage(p), "Unexpected token \"_pi\" found at position 0.") << k;
    }
}

TEST_F(EvalSlots, ParametersAndXAreSeenWithoutAnotherParse) {
    TmuParser& p = *exprs().Parser[7];
    p.SetExpr("a*1000+b*100+c*10+d+x");
    tGui::A = 1;
    tGui::B = 2;
    tGui::C = 3;
    tGui::D = 4;
    exprs().x = 0.5;
    EXPECT_EQ(p.Eval(), 1234.5);
    tGui::A = 9;
    tGui::D = 0;
    exprs().x = 0;
    EXPECT_EQ(p.Eval(), 9230);
}

TEST_F(EvalSlots, ACallerDrawsTheCalledSlotsCurveWhateverTheArgument) {
    for (const char* caller : {"f1(x)", "f1(0)", "f1(2*x)", "f1(f1(x))"}) {
        SCOPED_TRACE(caller);
        Only({{1, "x*x"}, {2, caller}});
        Trace();
        std::vector<DrawCall> callee = CurveOf(1), curve = CurveOf(2);
        ASSERT_EQ(curve.size(), 500u);
        ASSERT_EQ(callee.size(), 500u);
        for (int c = 0; c < 500; ++c) ASSERT_EQ(curve[c].y2, callee[c].y2) << c;
    }
}

TEST_F(EvalSlots, ACalledSlotEvaluatesTheTextItsBoxLastCommitted) {
    // Right after start slot 1 holds its default text, x*x, whether or not it was ever on.
    Only({{9, "atan(f1(x)*4)/x/1.608"}});
    Trace();
    EXPECT_EQ(ErrorText(), "");
    std::vector<DrawCall> called = CurveOf(9);
    Only({{8, "atan(x*x*4)/x/1.608"}});
    Trace();
    std::vector<DrawCall> direct = CurveOf(8);
    ASSERT_EQ(called.size(), 500u);
    ASSERT_EQ(direct.size(), 500u);
    for (int c = 0; c < 500; ++c) ASSERT_EQ(called[c].y2, direct[c].y2) << c;

    // A commit to slot 1 while it is off is what slot 9 sees from the next pass on.
    Only({{9, "f1(x)"}});
    exprs().Expr[1] = "x+1";
    Trace();
    EXPECT_EQ(ErrorText(), "");
    ASSERT_EQ(CurveOf(9).size(), 500u);
    EXPECT_EQ(CurveOf(9).front().y1, 250.0f - 50.0f * (-5.0f + 1.0f)) << "x+1 at x = -5";

    // A blank commit is no expression to call.
    exprs().Expr[1] = "   ";
    Trace();
    EXPECT_EQ(ErrorText(), "f9: Expression is empty.");
    EXPECT_TRUE(Curve().empty());
}

TEST_F(EvalSlots, FixingABrokenCalledSlotClearsTheErrorAtOnce) {
    // f0 is traced first and calls f9, which is broken and switched off: the error ends every
    // pass at slot 0, before slot 9's own turn, so only the hand-over at the start of the pass
    // can bring the correction to slot 9.
    Only({{0, "f9(x)*2"}});
    exprs().Expr[9] = "x+";
    for (int frame = 0; frame < 2; ++frame) {
        Trace();
        EXPECT_EQ(ErrorText(), "f0: Unexpected end of expression at position 3");
    }
    exprs().Expr[9] = "x+1";
    Trace();
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(CurveOf(0).size(), 500u);
}

TEST_F(EvalSlots, AnErrorInACalledSlotIsReportedForTheCaller) {
    Only({{4, "x+*2"}});
    Trace();
    const std::string calleeError = ErrorText();
    ASSERT_EQ(calleeError.rfind("f4: ", 0), 0u) << calleeError;
    Only({{6, "1+f4(x)"}});
    Trace();
    EXPECT_EQ(ErrorText(), "f6: " + calleeError.substr(4));
}

TEST_F(EvalSlots, ASlotCallingItselfIsRefusedAndRecovers) {
    Only({{0, "f0(x)+1"}});
    for (int frame = 0; frame < 2; ++frame) {
        Trace();
        EXPECT_EQ(ErrorText(), "f0: Recursive call of slot function \"f0\"");
        EXPECT_TRUE(Curve().empty());
    }
    exprs().Expr[0] = "x+1";
    Trace();
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(Curve().size(), 500u);
}

TEST_F(EvalSlots, ACycleThroughThreeSlotsIsRefusedAndRecovers) {
    // Switched on one after the other, as a user would: each call reaches the committed text.
    Only({{2, "f0(x)"}});
    Trace();
    EXPECT_EQ(ErrorText(), "");
    Only({{1, "f2(x)*2"}});
    Trace();
    EXPECT_EQ(ErrorText(), "");
    Only({{0, "f1(x)"}, {1, "f2(x)*2"}, {2, "f0(x)"}});
    for (int frame = 0; frame < 2; ++frame) {
        Trace();
        EXPECT_EQ(ErrorText(), "f0: Recursive call of slot function \"f0\"");
        EXPECT_TRUE(Curve().empty());
    }
    // Only slot 1 on: the cycle is entered there and named there.
    Only({{1, "f2(x)*2"}});
    Trace();
    EXPECT_EQ(ErrorText(), "f1: Recursive call of slot function \"f1\"");
    // A new text in any slot of the cycle breaks it at once, slot 2's too, although slot 0,
    // traced first, would end the pass before slot 2's turn.
    Only({{0, "f1(x)"}, {1, "f2(x)*2"}, {2, "x"}});
    Trace();
    EXPECT_EQ(ErrorText(), "");
    Only({{0, "f1(x)"}, {1, "f2(x)*2"}, {2, "f0(x)"}});
    Trace();
    EXPECT_EQ(ErrorText(), "f0: Recursive call of slot function \"f0\"");
    Only({{0, "x"}, {1, "f2(x)*2"}, {2, "f0(x)"}});
    Trace();
    EXPECT_EQ(ErrorText(), "");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(CurveOf(k).size(), 500u) << k;
    EXPECT_EQ(CurveOf(1).front().y1, 750.0f) << "2x at x = -5 is -10";
}

TEST_F(EvalSlots, AChainThroughAllTenSlotsWorks) {
    exprs().Expr[0] = "x";
    for (int k = 1; k < 10; ++k) exprs().Expr[k] = "f" + std::to_string(k - 1) + "(0)+1";
    exprs().Enable.fill(1);
    Trace();
    EXPECT_EQ(ErrorText(), "");
    for (int k = 0; k < 10; ++k) {
        std::vector<DrawCall> curve = CurveOf(k);
        ASSERT_EQ(curve.size(), 500u) << k;
        // At column 0, x = -5: slot k is worth k - 5, drawn at row 250 - 50 (k - 5).
        EXPECT_EQ(curve.front().y1, 250.0f - 50.0f * float(k - 5)) << k;
    }
}

TEST_F(EvalSlots, ATooLongTextFailsEveryFrameAndTheOldOneIsNeverEvaluated) {
    std::vector<double> xs;
    exprs().Parser[0]->DefineFun1("probe", evaltest::RecordArgument, &xs, false);
    Only({{0, "probe(x)"}});
    Trace();
    ASSERT_EQ(xs.size(), 500u);
    std::string tooLong = "1";
    while (tooLong.size() < 20000) tooLong += "+1";
    exprs().Expr[0] = tooLong;
    for (int frame = 0; frame < 3; ++frame) {
        Trace();
        EXPECT_EQ(ErrorText(), "f0: Expression too long.");
        EXPECT_TRUE(Curve().empty());
    }
    EXPECT_EQ(xs.size(), 500u);
    exprs().Expr[0] = "probe(x)";
    Trace();
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(xs.size(), 1000u);
}

TEST_F(EvalSlots, AnUnchangedTextIsParsedOncePerChangeNotPerFrame) {
    int parses = 0;  // folds(1) is folded once per parse
    exprs().Parser[3]->DefineFun1("folds", CountingIdentity, &parses, true);
    std::string longest = "folds(1)*x";
    longest.resize(19999, ' ');
    Only({{3, longest}});
    for (int frame = 0; frame < 4; ++frame) {
        Trace();
        EXPECT_EQ(CurveOf(3).size(), 500u);
    }
    EXPECT_EQ(parses, 1);
    longest[15] = '2';  // "folds(1)*x     2..." is no longer valid
    exprs().Expr[3] = longest;
    for (int frame = 0; frame < 3; ++frame) {
        Trace();
        EXPECT_EQ(ErrorText(), "f3: Unexpected value \"2\" found at position 15");
        EXPECT_TRUE(Curve().empty());
    }
    EXPECT_EQ(parses, 2) << "a text that fails to parse is not parsed again every frame either";
}

}  // namespace
