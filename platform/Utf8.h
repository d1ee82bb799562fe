#pragma once
// The program's one UTF-8 codec. It is strict: overlong forms, UTF-16 surrogates, values past
// U+10FFFF and cut-off sequences are not characters. What each user does with such bytes is its
// own choice (the fonts show U+FFFD, the evaluator binding passes the byte through).
#include <cstddef>
#include <string>

namespace plat::utf8 {

// The length in bytes of the well-formed character that starts at text[at], with its code in
// `code`; 0 (and `code` untouched) when the bytes there do not form one, or `at` is past the end.
std::size_t Next(const std::string& text, std::size_t at, char32_t& code);

// Every malformed byte becomes U+FFFD, one per byte.
std::u32string Decode(const std::string& text);

// Appends `code` as UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void Append(std::string& out, char32_t code);
std::string Encode(const std::u32string& text);

// The text with every malformed byte replaced by U+FFFD, as Encode(Decode(text)) but without the
// four bytes per character in between (clipboard texts can be tens of megabytes).
std::string Repaired(const std::string& text);
// Appends Repaired(text) to `out` without the copy in between.
void AppendRepaired(std::string& out, const std::string& text);

}  // namespace plat::utf8
