// Stored purchase times of properties: the input is the stored text, a line break, and the period text.
// Reading the time passed and left never fails except on a period that is no time span.

#include "FuzzSupport.h"
#include "foundation/BaseProfile.h"
#include "foundation/DateMaster.h"

#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::Text(data, size);
    size_t cut = input.find('\n');
    std::string stored = input.substr(0, cut);
    std::string period = cut == std::string::npos ? "1.00:00:00" : input.substr(cut + 1);

    fuzz::FreshProfile();
    sky::Prefs::SetString(BaseProfile::Prefixed("Property"), stored);
    DateMaster clock;
    for (bool answered : {false, true}) {
        if (answered) clock.DateTimeNow = DateTime::FromUnixMilliseconds(1'700'000'000'000);
        (void)clock.GetDifferenceTime("Property");
        try {
            (void)clock.GetBalance("Property", period);
        } catch (const std::invalid_argument&) {
            // a period that is no time span fails, as it should
        }
    }
    return 0;
}
