// Tracing shared out over passes with a budget of processor time, measured by the fake clock: a
// costly trace is finished over several passes and then draws exactly what one pass would have
// drawn; a change of what the values come from starts it again; ordinary texts are drawn whole in
// their first pass.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EvalFixture.h"
#include "expr/TraceBudget.h"

namespace {

using evaltest::Charge;
using evaltest::Charger;
using evaltest::CostlyTerms;

class TraceBudgetTest : public EvalTest {
protected:
    TraceBudgetTest() {
        // cost(v) is called at every evaluation; parsecost(1), optimisable, is folded: called
        // once, by the parse.
        for (auto& parser : exprs().Parser) {
            parser->DefineFun1("cost", Charge, &perCall, false);
            parser->DefineFun1("parsecost", Charge, &perParse, true);
        }
    }

    struct Picture {
        std::string curve;
        std::string error;
        bool operator==(const Picture& o) const { return curve == o.curve && error == o.error; }
    };
    // One pass; `charged` is the processor time it was charged.
    Picture Pass(std::uint64_t* charged = nullptr) {
        const std::uint64_t before = rig.clock.threadMicros;
        Trace();
        if (charged) *charged = rig.clock.threadMicros - before;
        return {RecordText(Curve()), ErrorText()};
    }
    // What one pass draws when nothing costs any time. Call it with the inputs changed from those
    // of the last pass, or after a pass that finished everything there was: it must start
    // afresh rather than go on with a trace under way.
    Picture Unhurried() {
        const Charger call = perCall, parse = perParse;
        perCall.micros = perParse.micros = 0;
        const unsigned long cut = exprs().PassesCut();
        Picture picture = Pass();
        EXPECT_EQ(exprs().PassesCut(), cut) << "the pass without cost was cut";
        perCall = call;
        perParse = parse;
        return picture;
    }

    Charger perCall{&rig.clock}, perParse{&rig.clock};
};

constexpr std::uint64_t kShare = TraceBudget::kMicrosPerPass;
// A pass stops once its share of processor time is used, found at the first reading of the clock
// after that: a reading comes every 8,192 steps of evaluation, here a third of a microsecond
// each (under 3 ms), or after the value under way when that one is longer.
constexpr std::uint64_t kLongestPass = kShare + 3000;

TEST_F(TraceBudgetTest, ACostlyTraceIsFinishedOverSeveralPassesAndDrawsWhatOnePassDraws) {
    // 100 calls of cost() a value, 100 us: 50 ms for slots 0 and 3 each, 100 ms for slot 6,
    // which calls slot 3. Slot 8 calls itself (an error at its first column, which ends the
    // pass); slot 9 comes after the error and is never drawn.
    const std::string hundred = "(" + CostlyTerms(100) + ")/100";
    Only({{0, hundred + "*sin(x)"},
          {3, hundred + "+x^2/4"},
          {6, "f3(x)/2+" + hundred + "*0"},
          {8, "f8(x)"},
          {9, "x"}});
    const Picture whole = Unhurried();
    ASSERT_EQ(whole.error, "f8: Recursive call of slot function \"f8\"");
    ASSERT_FALSE(whole.curve.empty());

    perCall.micros = 1;
    int passes = 0;
    Picture picture;
    for (unsigned long cut = exprs().PassesCut(); passes < 20; cut = exprs().PassesCut()) {
        std::uint64_t charged = 0;
        picture = Pass(&charged);
        ++passes;
        EXPECT_LE(charged, kLongestPass) << "pass " << passes;
        if (exprs().PassesCut() == cut) break;  // finished
        EXPECT_EQ(whole.curve.compare(0, picture.curve.size(), picture.curve), 0)
            << "pass " << passes << " drew something other than the start of the whole picture";
        EXPECT_EQ(picture.error, "") << "the error was shown before tracing reached it";
    }
    EXPECT_GE(passes, 4) << "200 ms of values fitted into fewer passes of " << kShare << " us";
    EXPECT_TRUE(picture == whole);

    // Finished, the curves are kept: the next pass evaluates nothing and draws the same.
    std::uint64_t charged = 0;
    EXPECT_TRUE(Pass(&charged) == whole);
    EXPECT_EQ(charged, 0u);
}

TEST_F(TraceBudgetTest, AChangeOfWhatTheValuesComeFromStartsTheTraceAgain) {
    // Slot 1 calls slot 2, which is off; slot 4 uses a.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    // 150 ms of values each, a few passes.
    const std::string costly = "(" + CostlyTerms(300) + ")/300";
    const float scale = graph().Scale, across = graph().Offset[0], down = graph().Offset[1];
    const Case cases[] = {
        {"the scale", [&] { graph().Scale = 2.0f; }, [&] { graph().Scale = scale; }},
        {"the offset across", [&] { graph().Offset[0] = 1.5f; }, [&] { graph().Offset[0] = across; }},
        {"the offset down", [&] { graph().Offset[1] = -2.0f; }, [&] { graph().Offset[1] = down; }},
        {"parameter a", [&] { tGui::A = 0.75; }, [&] { tGui::A = 0.0; }},
        {"the text of the called slot that is off", [&] { exprs().Expr[2] = "x*x/3"; },
         [&] { exprs().Expr[2] = "x/2"; }},
        {"the text of a slot traced", [&] { exprs().Expr[4] = costly + "*a-1"; },
         [&] { exprs().Expr[4] = costly + "*a+1"; }},
    };
    Only({{1, costly + "+f2(x)"}, {4, costly + "*a+1"}});
    exprs().Expr[2] = "x/2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const Picture changed = Unhurried();
        c.undo();
        // A pass over the old inputs leaves the trace unfinished; the change comes before the next.
        perCall.micros = 1;
        Pass();
        c.change();
        Picture picture;
        for (int pass = 0; pass < 10; ++pass) picture = Pass();
        EXPECT_TRUE(picture == changed);
        c.undo();
        perCall.micros = 0;
    }
}

TEST_F(TraceBudgetTest, OrdinaryTextsAreDrawnWholeInTheirFirstPass) {
    // Even on a machine where every reading of the clock finds a millisecond gone since the one
    // before (the steps between two readings of these texts take about a tenth of that here).
    std::vector<std::pair<int, std::string>> defaults;
    for (int k = 0; k < expr::kSlots; ++k) {
        std::string text = gui().txtExpr[k]->GetText();
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        defaults.emplace_back(k, text);
    }
    std::vector<std::pair<int, std::string>> chain{{0, "x"}};
    for (int k = 1; k < expr::kSlots; ++k) chain.emplace_back(k, "f" + std::to_string(k - 1) + "(x)+1");
    std::string sum = "x";  // 19,999 characters, the longest text the evaluator takes
    while (sum.size() < 19999) sum += "+x";
    std::string refused = sum + " ";
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> slots;
    };
    const Case cases[] = {
        {"the ten default slots", defaults},
        {"the README's examples",
         {{0, "sin(x*a*10)/x"}, {1, "x < 0 ? -x : x^2"}, {2, "(x > a)*(x < b)"}, {3, "f0(x) + f1(x)"}}},
        {"a chain through all ten slots", chain},
        {"a sum of 19,999 characters", {{0, sum}}},
        {"a text too long for the evaluator", {{0, refused}}},
    };
    tGui::A = 0.3;
    tGui::B = 0.6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Only(c.slots);
        rig.clock.microsPerReading = 0;
        const Picture whole = Unhurried();
        EXPECT_FALSE(whole.curve.empty() && whole.error.empty());
        rig.clock.microsPerReading = 1000;
        const unsigned long cut = exprs().PassesCut();
        EXPECT_TRUE(Pass() == whole);
        EXPECT_EQ(exprs().PassesCut(), cut);
    }
}

TEST_F(TraceBudgetTest, ATextIsDrawnWholeInThePassThatParsesItHoweverLongTheParse) {
    Only({{0, "x*parsecost(1)+cost(x)"}, {5, "sin(x)+cost(x)"}});
    const Picture whole = Unhurried();
    // The same texts again, new to the evaluators: each parse charges twice the share, and each
    // value a microsecond.
    Only({{0, "x*parsecost(1)+cost(x) "}, {5, "sin(x)*parsecost(1)+cost(x)"}});
    perParse.micros = 2 * kShare;
    perCall.micros = 1;
    const unsigned long cut = exprs().PassesCut();
    EXPECT_TRUE(Pass() == whole);
    EXPECT_EQ(exprs().PassesCut(), cut);
}

}  // namespace
