#include "expr/parser/TmuParser.h"

#include <cmath>
#include <exception>

#include <muParser.h>

#include "platform/Utf8.h"

namespace {

// The library sees one byte per character: the low 8 bits of each code point. Bytes that do not
// form valid UTF-8 are taken as they are, so no input is ever rejected or lost here.
std::string ToLibraryBytes(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t code = 0;
        const std::size_t length = plat::utf8::Next(utf8, i, code);
        if (length) {
            out.push_back(static_cast<char>(code & 0xFF));
            i += length;
        } else {
            out.push_back(utf8[i]);
            ++i;
        }
    }
    return out;
}

// Each byte the library hands back is one character (codes 0 to 255), written as UTF-8.
std::string FromLibraryBytes(const std::string& bytes) {
    // ASCII, what nearly every expression is, reads the same either way: one plain copy.
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return bytes;
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) plat::utf8::Append(out, static_cast<unsigned char>(c));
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
    compiled_ = false;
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
    if (holdsText_ && text == (textIsBytes_ ? HeldBytes() : heldText_)) return;
    std::string bytes = ToLibraryBytes(text);
    // The text is kept a second time only when the library's form differs from it (it has
    // characters beyond ASCII): a pasted text can be tens of megabytes.
    const bool same = bytes == text;
    if (same) std::string().swap(heldText_);
    else heldText_ = text;
    // Handing the library the same text again would only make it throw its parsed form away and
    // build the same one (or fail the same way) at the next Eval.
    if (holdsText_ && bytes == HeldBytes()) {
        textIsBytes_ = same;
        return;
    }
    holdsText_ = true;
    textIsBytes_ = same;
    heldBytes_ = std::move(bytes);
    ++version_;
    refusal_ = nullptr;
    refusalError_ = nullptr;
    bytesInRefusal_ = false;
    parseFailure_.reset();
    parsed_ = false;
    compiled_ = false;
    if (heldBytes_.size() > static_cast<std::size_t>(mu::MaxLenExpression)) {
        // The library would refuse this text too, after copying it whole into its error; the
        // same error made here spares that copy of what may be tens of megabytes.
        const mu::ParserError e(mu::ecEXPRESSION_TOO_LONG, mu::string_type(), mu::string_type(), 0);
        Refuse(e.GetCode(), FromLibraryBytes(e.GetMsg()), e.GetPos());
        return;
    }
    try {
        parser_->SetExpr(heldBytes_);
    } catch (const mu::ParserError& e) {
        // The library keeps its previous expression when it refuses a text; that expression must
        // never be evaluated in place of this one. The error names the refused text, which is
        // what the evaluator holds from now on.
        Refuse(e.GetCode(), FromLibraryBytes(e.GetMsg()), e.GetPos());
    }
}

void TmuParser::Refuse(int code, std::string message, int pos) {
    // The error is made once and raised again as itself, never copied. An ASCII text reads the
    // same as UTF-8, so the error takes the held bytes over instead of a copy of them.
    bool ascii = true;
    for (char c : heldBytes_) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    std::string named = ascii ? std::move(heldBytes_) : FromLibraryBytes(heldBytes_);
    if (ascii) heldBytes_.clear();
    try {
        throw TmuParserException(code, std::move(message), std::move(named), pos);
    } catch (const TmuParserException& error) {
        refusal_ = std::current_exception();
        refusalError_ = &error;
    }
    bytesInRefusal_ = ascii;
}

std::string TmuParser::GetExpr() const { return FromLibraryBytes(HeldBytes()); }

const std::string& TmuParser::HeldBytes() const { return bytesInRefusal_ ? refusalError_->expression : heldBytes_; }

double TmuParser::Eval() {
    // The library keeps its evaluation stack in the parser object, so evaluating it again from
    // inside one of its own function calls would corrupt the outer evaluation (and a cycle would
    // recurse until the stack overflows).
    if (evaluating_) {
        throw TmuParserException(TmuParserException::kRecursiveCall, "Recursive evaluation of an expression",
                                 GetExpr(), -1);
    }
    EvaluatingMark mark(evaluating_);
    ++evaluations_;
    if (refusal_) std::rethrow_exception(refusal_);
    // A failed parse leaves the library unparsed, so it would parse the same text with the same
    // definitions again and fail the same way: a long text would cost a full parse every time.
    if (parseFailure_) throw *parseFailure_;
    const bool parsing = !compiled_;
    try {
        const double value = parser_->Eval();
        if (parsing) NoteCompiled();
        if (meter_) meter_->steps += steps_;
        MarkParsed();
        return value;
    } catch (const mu::ParserError& e) {
        TmuParserException error = FromLibraryError(e);
        // Until the text has evaluated once, the library's own errors come from parsing it; its
        // evaluation of a parsed form raises none.
        if (!parsed_) parseFailure_ = error;
        if (parsing && meter_) ++meter_->parses;
        throw error;
    } catch (...) {
        // Raised by a bound function (a slot's error or cycle): the text had parsed, and its
        // assignments before the call have been made.
        if (parsing) NoteCompiled();
        if (meter_) meter_->steps += steps_;
        MarkParsed();
        throw;
    }
}

void TmuParser::NoteCompiled() {
    compiled_ = true;
    steps_ = parser_->GetByteCode().GetSize();
    if (meter_) ++meter_->parses;
}

void TmuParser::MarkParsed() {
    if (parsed_) return;
    parsed_ = true;
    if (HoldsAssignment()) ++version_;
}

bool TmuParser::MayAssign() const { return parsed_ && HoldsAssignment(); }

bool TmuParser::HoldsAssignment() const {
    const std::string& bytes = HeldBytes();
    for (std::size_t i = bytes.find('='); i != std::string::npos; i = bytes.find('=', i + 1)) {
        const char before = i > 0 ? bytes[i - 1] : '\0';
        const char after = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        const bool comparison = after == '=' || before == '=' || before == '!' || before == '<' || before == '>';
        if (!comparison) return true;
    }
    return false;
}
