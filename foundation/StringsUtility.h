#pragma once
// Compact number texts for counters and prices ("12.34k", "1.23M").

#include <cstdint>
#include <string>

class StringsUtility {
public:
    // Below 10,000 the number itself; up to a million thousands with "k", above that millions with "M",
    // with two decimals in the lower half of each band and one in the upper. Decimals are rounded half
    // away from zero and trailing zeros dropped; the decimal mark is a point.
    static std::string FormatNumber(int64_t num);
    // The shortest default text of a number, as stats and bonuses show it ("25", "12.5").
    static std::string NumberText(float value);
};
