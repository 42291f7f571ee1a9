// The tagged serializer: any text reads as a value or as nothing (never throwing past the documented
// JsonError), typed reads included; a value read generally writes a text that reads back.

#include "FuzzSupport.h"
#include "foundation/LevelsProfile.h"
#include "foundation/OrvaneSerializier.h"
#include "platform/json/Json.h"

#include <any>

namespace {

template <class T> void ReadAs(const std::string& text) {
    try {
        (void)OrvaneSerializier::JSONDeserialize<T>(text);
    } catch (const sky::JsonError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    OrvaneSerializier::RegisterType<LevelInfo>();
    OrvaneSerializier::RegisterType<fuzz::Kind>();
    OrvaneSerializier::RegisterType<fuzz::Flags>();
    OrvaneSerializier::RegisterType<std::vector<std::string>>();
    OrvaneSerializier::RegisterType<std::vector<int32_t>>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::any value;
    try {
        value = OrvaneSerializier::JSONDeserialize(text);
    } catch (const sky::JsonError&) {
        return 0;
    }
    // What is written reads back: nothing read is lost on its next write.
    const std::string written = OrvaneSerializier::JSONSerialize(value);
    std::any again;
    try {
        again = OrvaneSerializier::JSONDeserialize(written);
    } catch (const sky::JsonError& e) {
        fuzz::Check(false, "a written value is no JSON", written + "\n" + e.what());
    }
    fuzz::Check(again.has_value() == value.has_value(), "a written value does not read back", written);

    ReadAs<int32_t>(text);
    ReadAs<int64_t>(text);
    ReadAs<float>(text);
    ReadAs<double>(text);
    ReadAs<bool>(text);
    ReadAs<std::string>(text);
    ReadAs<fuzz::Kind>(text);
    ReadAs<fuzz::Flags>(text);
    ReadAs<LevelInfo>(text);
    ReadAs<GeneralMap>(text);
    ReadAs<std::vector<std::string>>(text);
    ReadAs<std::vector<int32_t>>(text);
    return 0;
}
