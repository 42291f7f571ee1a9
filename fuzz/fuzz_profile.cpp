// The profile's typed and array reads over a damaged store. The input is the store's text entries, one a
// line: key, a tab, the stored text. Every read the game makes of a profile runs over them; none may
// throw, and a read that stores a default must read back what it returned.

#include "FuzzSupport.h"
#include "foundation/BaseProfile.h"
#include "foundation/DataMaster.h"
#include "foundation/LevelsProfile.h"

#include <cmath>
#include <string_view>

namespace {

// Stores each line that has a tab and collects the prefixed keys with their prefix cut off. Only
// the first tab splits, so the stored text may hold further tabs. Keys without the prefix still
// enter the store but are not listed.
void Fill(const std::string& input, std::vector<std::string>& keys) {
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        // A last line without a line break runs to the end of the input; start then lands past the
        // size and ends the loop.
        if (end == std::string::npos) end = input.size();
        std::string_view line(input.data() + start, end - start);
        size_t tab = line.find('\t');
        if (tab != std::string_view::npos) {
            std::string key(line.substr(0, tab));
            sky::Prefs::SetString(key, std::string(line.substr(tab + 1)));
            if (key.starts_with(BaseProfile::SerializationPrefix))
                keys.push_back(key.substr(std::string_view(BaseProfile::SerializationPrefix).size()));
        }
        start = end + 1;
    }
}

template <class T> void ReadEveryWay(const std::string& key, const T& fallback) {
    T resolved = BaseProfile::ResolveValue<T>(key, fallback);
    T back = BaseProfile::GetValue<T>(key); // stored just now when nothing usable was there
    // NaN never equals itself, so two NaNs have to be accepted explicitly.
    if constexpr (std::is_floating_point_v<T>)
        fuzz::Check((std::isnan(resolved) && std::isnan(back)) || resolved == back,
                    "a resolved float does not read back", key);
    else
        fuzz::Check(resolved == back, "a resolved value does not read back", key);
    (void)BaseProfile::ResolveValueWitoutDefault<T>(key);
}

// An absent array passes; one that is read must respect the bound whatever length the damaged
// store claims.
template <class T> void ReadArray(const std::string& key) {
    auto values = BaseProfile::ResolveArray<T>(key);
    fuzz::Check(!values || values->size() <= static_cast<size_t>(BaseProfile::kMaxArrayLength),
                "an array read past its bound", key);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new store for each input keeps entries of the previous one out, so a failure depends on
    // this input alone.
    fuzz::FreshProfile();
    std::vector<std::string> keys;
    Fill(fuzz::Text(data, size), keys);
    // Bounds the work per input; entries of the dropped keys stay in the store.
    if (keys.size() > 64) keys.resize(64);

    for (const std::string& key : keys) {
        std::string_view k(key);
        // A key with the length suffix stands for a whole array: cutting the suffix gives the name
        // the array calls take.
        if (k.ends_with(BaseProfile::ArrayLengthInteline)) {
            std::string array(
                k.substr(0, k.size() - std::string_view(BaseProfile::ArrayLengthInteline).size()));
            ReadArray<std::string>(array);
            ReadArray<int32_t>(array);
            ReadArray<float>(array);
            ReadArray<bool>(array);
            ReadArray<fuzz::Kind>(array);
            ReadArray<fuzz::Flags>(array);
            // Appending and clearing come after the reads, which would otherwise no longer see the
            // damaged array.
            BaseProfile::StoreLastElementOfArray(std::string("x"), array);
            BaseProfile::ClearArray(array);
            continue;
        }
        // These reads share one entry, so a default stored by an earlier type is what the later
        // types find.
        ReadEveryWay<int32_t>(key, 7);
        ReadEveryWay<int64_t>(key, 7);
        ReadEveryWay<float>(key, 0.5f);
        ReadEveryWay<double>(key, 0.5);
        ReadEveryWay<bool>(key, true);
        ReadEveryWay<std::string>(key, "d");
        (void)BaseProfile::ResolveValueWitoutDefault<fuzz::Kind>(key);
        (void)BaseProfile::ResolveValueWitoutDefault<fuzz::Flags>(key);
    }
    (void)BaseProfile::SoundVolume();
    (void)BaseProfile::MusicVolume();
    (void)LevelsProfile::GetLevelInfo(1);
    // The wipes come last, since they would remove entries the reads above are meant to meet.
    DataMaster::DeleteAllPropertys();
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    return 0;
}
