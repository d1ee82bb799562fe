#pragma once
// The error every evaluator operation raises when the parser library reports one. The library's
// code, message (with token and position filled in), expression and position are kept as the
// library gave them, except that texts are handed back as UTF-8 (each library byte one character).
#include <stdexcept>
#include <string>
#include <utility>

class TmuParserException : public std::runtime_error {
public:
    // Raised by the binding itself, not the library: an evaluator was asked to evaluate while it
    // was already evaluating (a slot function that reaches its own slot again). Outside the
    // library's range of error codes.
    static constexpr int kRecursiveCall = 1000;
    // Raised by the binding: one value needed more slot evaluations than it may have.
    static constexpr int kTooManyCalls = 1001;

    TmuParserException(int code, std::string msg, std::string expr, int position)
        : std::runtime_error(msg),
          errorCode(code),
          message(std::move(msg)),
          expression(std::move(expr)),
          pos(position) {}

    int errorCode;
    std::string message;
    std::string expression;
    int pos;
};
