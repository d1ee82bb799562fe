#include "expr/parser/TmuParser.h"

#include <cmath>

#include <muParser.h>

namespace {

// The library sees one byte per character: the low 8 bits of each code point. Bytes that do not
// form valid UTF-8 are taken as they are, so no input is ever rejected or lost here.
std::string ToLibraryBytes(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        }
        bool valid = extra > 0 && i + extra < n;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
            valid = (cont & 0xC0) == 0x80;
            code = (code << 6) | (cont & 0x3F);
        }
        if (valid) {
            out.push_back(static_cast<char>(code & 0xFF));
            i += extra + 1;
        } else {
            out.push_back(static_cast<char>(lead));
            ++i;
        }
    }
    return out;
}

// Each byte the library hands back is one character (codes 0 to 255), written as UTF-8.
std::string FromLibraryBytes(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

TmuParserException FromLibraryError(const mu::ParserError& e) {
    return TmuParserException(e.GetCode(), FromLibraryBytes(e.GetMsg()), FromLibraryBytes(e.GetExpr()),
                              e.GetPos());
}

double Log10(double v) { return std::log10(v); }

// Clears the flag on every way out of Eval, exceptions included.
class EvaluatingMark {
public:
    explicit EvaluatingMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~EvaluatingMark() { flag_ = false; }
    EvaluatingMark(const EvaluatingMark&) = delete;
    EvaluatingMark& operator=(const EvaluatingMark&) = delete;

private:
    bool& flag_;
};

}  // namespace

TmuParser::TmuParser() : parser_(std::make_unique<mu::Parser>()) {
    // This library version names pi "_pi" (with only 13 digits) and means the natural logarithm
    // by "log"; the expressions are written for "pi", "_e" and a base-10 "log".
    parser_->ClearConst();
    parser_->DefineConst("pi", 3.141592653589793);
    parser_->DefineConst("_e", 2.718281828459045);
    parser_->DefineFun("log", Log10, true);
}

TmuParser::~TmuParser() = default;

// A definition can make a text parse that did not (or stop one that did); the library forgets
// its parsed form on every definition, and so does this wrapper with a remembered parse error.
template <typename Definition>
void TmuParser::Define(Definition&& define) {
    try {
        define(*parser_);
    } catch (const mu::ParserError& e) {
        throw FromLibraryError(e);
    }
    parseFailure_.reset();
    ++version_;
}

void TmuParser::DefineVar(const std::string& name, double* var) {
    Define([&](mu::Parser& p) { p.DefineVar(ToLibraryBytes(name), var); });
}

void TmuParser::DefineFun1(const std::string& name, Fun1 fn, bool optimisable) {
    Define([&](mu::Parser& p) { p.DefineFun(ToLibraryBytes(name), fn, optimisable); });
}

void TmuParser::DefineFun1(const std::string& name, Fun1Data fn, void* data, bool optimisable) {
    Define([&](mu::Parser& p) { p.DefineFunUserData(ToLibraryBytes(name), fn, data, optimisable); });
}

void TmuParser::DefineFun2(const std::string& name, Fun2 fn, bool optimisable) {
    Define([&](mu::Parser& p) { p.DefineFun(ToLibraryBytes(name), fn, optimisable); });
}

void TmuParser::SetExpr(const std::string& text) {
    // The tracer hands every text over again in every frame: the text last handed over is
    // recognised by one comparison, before a conversion that would cost a pass over a long text.
    if (holdsText_ && text == heldText_) return;
    std::string bytes = ToLibraryBytes(text);
    heldText_ = text;
    // Handing the library the same text again would only make it throw its parsed form away and
    // build the same one (or fail the same way) at the next Eval.
    if (holdsText_ && bytes == heldBytes_) return;
    holdsText_ = true;
    heldBytes_ = std::move(bytes);
    ++version_;
    refusal_.reset();
    parseFailure_.reset();
    parsed_ = false;
    try {
        parser_->SetExpr(heldBytes_);
    } catch (const mu::ParserError& e) {
        // The library keeps its previous expression when it refuses a text; that expression must
        // never be evaluated in place of this one. The error names the refused text, which is
        // what the evaluator holds from now on.
        refusal_.emplace(e.GetCode(), FromLibraryBytes(e.GetMsg()), FromLibraryBytes(heldBytes_), e.GetPos());
    }
}

std::string TmuParser::GetExpr() const { return FromLibraryBytes(heldBytes_); }

double TmuParser::Eval() {
    // The library keeps its evaluation stack in the parser object, so evaluating it again from
    // inside one of its own function calls would corrupt the outer evaluation (and a cycle would
    // recurse until the stack overflows).
    if (evaluating_) {
        throw TmuParserException(TmuParserException::kRecursiveCall, "Recursive evaluation of an expression",
                                 GetExpr(), -1);
    }
    EvaluatingMark mark(evaluating_);
    if (refusal_) throw *refusal_;
    // A failed parse leaves the library unparsed, so it would parse the same text with the same
    // definitions again and fail the same way: a long text would cost a full parse every time.
    if (parseFailure_) throw *parseFailure_;
    try {
        const double value = parser_->Eval();
        parsed_ = true;
        return value;
    } catch (const mu::ParserError& e) {
        TmuParserException error = FromLibraryError(e);
        // Until the text has evaluated once, the library's own errors come from parsing it; its
        // evaluation of a parsed form raises none.
        if (!parsed_) parseFailure_ = error;
        throw error;
    }
}
