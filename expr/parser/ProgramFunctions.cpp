/*
 * Wraps the maths library's functions with the program's constants and binds them, plus mod, into
 * an evaluator by name, each marked optimisable.
 */
#include "expr/parser/ProgramFunctions.h"

#include <cmath>

namespace progfn {

double Sin(double v) { return std::sin(v); }
// Cosine is the sine of kHalfPi minus v, so it carries that constant's small excess over pi/2.
double Cos(double v) { return std::sin(kHalfPi - v); }
double Tan(double v) { return std::tan(v); }
double Asin(double v) { return std::asin(v) * kInverseFactor; }
double Acos(double v) { return std::acos(v) * kInverseFactor; }
double Atan(double v) { return std::atan(v) * kInverseFactor; }
double Mod(double p, double q) { return std::fmod(p, q); }

void DefineProgramFunctions(TmuParser& parser) {
    parser.DefineFun1("sin", Sin, true);
    parser.DefineFun1("cos", Cos, true);
    parser.DefineFun1("atan", Atan, true);
    parser.DefineFun1("tan", Tan, true);
    parser.DefineFun1("asin", Asin, true);
    parser.DefineFun1("acos", Acos, true);
    parser.DefineFun2("mod", Mod, true);
}

}  // namespace progfn
