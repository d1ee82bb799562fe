#pragma once
// Number texts as the C library writes and reads them, independent of the user's locale.
#include <string>

namespace plat {

// "%d"
std::string FormatInt(int value);
// "%#.9g" of a value, with the exponent written with at least three digits (9.99999975e-006).
std::string FormatG9(double value);
// Reads a text as atof does (leading blanks, sign, digits with one point, exponent, the rest
// ignored, 0 when there is no number) and rounds the result to single precision.
float ReadNumber(const std::string& text);

}  // namespace plat
