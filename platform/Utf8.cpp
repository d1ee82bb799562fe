/*
 * Strict UTF-8 conversion between byte strings and code points. Next checks a single sequence at
 * one position. Decode and AppendRepaired walk a string with it, turning each byte that does not
 * start a valid sequence into U+FFFD and moving on by one byte. Append and Encode go the other
 * way, writing U+FFFD for surrogates and values past U+10FFFF.
 */
#include "platform/Utf8.h"

namespace plat::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsCharacter(char32_t code) { return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF); }

}  // namespace

std::size_t Next(const std::string& text, std::size_t at, char32_t& code) {
    const std::size_t n = text.size();
    if (at >= n) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0, minimum = 0;
    // Leads 0xC0, 0xC1 and 0xF5 to 0xFF match no branch and leave length 0. Example: 0xC3 0xA9
    // starts with value 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so the
    // result is U+00E9 with length 2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    }
    // Since at < n here, n - at cannot wrap around; a sequence cut off by the end of text is
    // rejected.
    if (length == 0 || length > n - at) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 builds 0, which is below 0x800.
    if (value < minimum || !IsCharacter(value)) return 0;
    code = value;
    return length;
}

std::u32string Decode(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {  // most text the program measures and draws is ASCII
            out.push_back(byte);
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = Next(text, i, code);
        out.push_back(length ? code : kReplacement);
        // Skipping only the failed lead byte lets the next byte be tried as a start, so a broken
        // three-byte sequence gives one U+FFFD per byte.
        i += length ? length : 1;
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    if (!IsCharacter(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            Append(out, c);
    }
    return out;
}

}  // namespace plat::utf8

namespace plat::utf8 {

std::string Repaired(const std::string& text) {
    std::string out;
    AppendRepaired(out, text);
    return out;
}

void AppendRepaired(std::string& out, const std::string& text) {
    out.reserve(out.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const std::size_t length = Next(text, i, code);
        if (length) {
            // Valid sequences are copied as their original bytes, with no re-encoding.
            out.append(text, i, length);
            i += length;
        } else {
            Append(out, kReplacement);
            ++i;
        }
    }
}

}  // namespace plat::utf8
