// The time server's reply and the settings of "Config/TimeServer": any text gives a reply or nothing, a
// time or nothing, and settings whose time-outs the HTTP layer can count.

#include "FuzzSupport.h"
#include "foundation/DataMaster.h"
#include "foundation/RequestPrototype.h"
#include "foundation/TimeServerSettings.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    if (auto reply = RequestPrototype::Parse(text)) {
        if (auto time = DataMaster::UnixTimeStampToDateTime(static_cast<double>(reply->message)))
            (void)DateTime::FromBinary(time->ToBinary());
    }
    TimeServerSettings settings = TimeServerSettings::Parse(text);
    fuzz::Check(std::isfinite(settings.ConnectTimeout) && settings.ConnectTimeout > 0 &&
                    std::isfinite(settings.Timeout) && settings.Timeout > 0,
                "a time-out that is no span of seconds");
    return 0;
}
