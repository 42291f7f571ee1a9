/*
 * Turns numbers into short texts by choosing a unit from the size and rounding in integers;
 * negative numbers fall through to plain digits.
 */
#include "foundation/StringsUtility.h"

#include <sstream>

namespace {

// num / divisor with at most `decimals` digits after the point, computed on integers so that halves
// round exactly (num is positive here).
std::string Scaled(int64_t num, int64_t divisor, int decimals, const char* suffix) {
    int64_t pow10 = decimals == 2 ? 100 : 10;
    // Widened first, because a large count times 100 can pass the 64-bit range.
    __int128 q = static_cast<__int128>(num) * pow10;
    // Adding half a divisor rounds to nearest: 12,345 with divisor 1,000 and two decimals gives
    // 1235, shown as "12.35k".
    auto rounded = static_cast<int64_t>((2 * q + divisor) / (2 * divisor));
    int64_t whole = rounded / pow10;
    int64_t frac = rounded % pow10;
    std::string text = std::to_string(whole);
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores leading zeros lost by the integer: 12,050 leaves a fraction of 5, padded to
        // "05" for "12.05k".
        digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text + suffix;
}

} // namespace

std::string StringsUtility::FormatNumber(int64_t num) {
    if (num > 99'999'999) return Scaled(num, 1'000'000, 1, "M");
    if (num >= 1'000'000) return Scaled(num, 1'000'000, 2, "M");
    if (num >= 100'000) return Scaled(num, 1'000, 1, "k");
    if (num >= 10'000) return Scaled(num, 1'000, 2, "k");
    return std::to_string(num);
}

std::string StringsUtility::NumberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
