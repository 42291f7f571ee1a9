// The JSON value parser: any text either parses or fails with JsonError, and what parses writes back to
// a text that reads as the same value.

#include "FuzzSupport.h"
#include "platform/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::Json value;
    try {
        value = sky::Json::Parse(fuzz::Text(data, size));
    } catch (const sky::JsonError&) {
        return 0;
    }
    const std::string text = value.Dump();
    sky::Json again;
    try {
        again = sky::Json::Parse(text);
    } catch (const sky::JsonError& e) {
        fuzz::Check(false, "written JSON does not parse", text + "\n" + e.what());
    }
    fuzz::Check(again.Dump() == text, "written JSON does not read back as the same value", text);
    return 0;
}
