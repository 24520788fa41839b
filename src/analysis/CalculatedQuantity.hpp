#pragma once
// One quantity computed by a board calculator, with what it was computed on.
#include <string>

struct CalculatedQuantity {
    double value = 0;
    std::string basis;  // standard, section or formula
    bool inRange = true;  // the inputs lie inside the range the formula is valid for
    std::string range;  // that range, as text
};
