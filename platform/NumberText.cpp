#include "platform/NumberText.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace plat {

namespace {

// A "C" locale of our own, so that GTK or the user's environment can never turn the decimal
// point into a comma in the middle of a run.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Runs a C conversion under the C locale for this thread only.
template <typename F>
auto InCLocale(F f) {
    locale_t old = uselocale(CLocale());
    auto result = f();
    uselocale(old);
    return result;
}

}  // namespace

std::string FormatInt(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

std::string FormatG9(double value) {
    char buf[64];
    InCLocale([&] { return std::snprintf(buf, sizeof buf, "%#.9g", value); });
    std::string s = buf;
    // glibc writes at least two exponent digits; the program's texts have at least three.
    std::string::size_type e = s.find('e');
    if (e != std::string::npos && e + 2 < s.size()) {
        std::string digits = s.substr(e + 2);
        while (digits.size() < 3) digits.insert(digits.begin(), '0');
        s = s.substr(0, e + 2) + digits;
    }
    return s;
}

float ReadNumber(const std::string& text) {
    // Only the decimal form of atof is read: hexadecimal numbers and the words for infinity
    // and NaN read as the decimal prefix they start with (usually 0).
    std::size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0.0f;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    double value = InCLocale([&] { return std::strtod(number.c_str(), nullptr); });
    return static_cast<float>(value);
}

}  // namespace plat
