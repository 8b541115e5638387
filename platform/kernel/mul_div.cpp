// MulDiv; see win/kernel_system.h.
#include "win/kernel_system.h"

// Passes the three arguments on unchanged to mul_div, which does the arithmetic.
int WINAPI MulDiv(int number, int numerator, int denominator) { return mul_div(number, numerator, denominator); }
