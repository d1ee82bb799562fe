#pragma once
// The program's own functions, bound into every evaluator in place of the library's
// trigonometry, plus "mod". Their constants are part of what the program draws: cos is a shifted
// sine and the inverse functions carry a factor slightly above 1, so curves match to the pixel.
#include "expr/parser/TmuParser.h"

namespace progfn {

// The double nearest to 1.57079637, 4.32e-8 above pi/2: cos(v) is computed as sin(kHalfPi - v).
constexpr double kHalfPi = 1.57079637;
// The double 183 units in the last place above 1; asin, acos and atan are multiplied by it.
constexpr double kInverseFactor = 1.0000000000000406;

double Sin(double v);
double Cos(double v);
double Tan(double v);
double Asin(double v);
double Acos(double v);
double Atan(double v);
// The remainder with the quotient truncated toward zero, as C's fmod.
double Mod(double p, double q);

// Defines "sin", "cos", "atan", "tan", "asin" and "acos", in this order, then "mod", all
// optimisable (their values depend on the arguments only).
void DefineProgramFunctions(TmuParser& parser);

}  // namespace progfn
