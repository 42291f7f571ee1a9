/*
 * Keeps the player's profile as serialized text in the preferences store, one prefixed key per
 * value. An array is spread over several keys: its length under the key plus a suffix, and each
 * element under the key plus its index. ArrayLength checks the stored length against the elements
 * present, and ClearArray relies on it. The settings accessors at the end go through the same
 * ResolveValue and StoreValue calls.
 */
#include "foundation/BaseProfile.h"

#include "character/PlayerInfoManager.h"
#include "character/StatsList.h"
#include "city/FactionsManager.h"
#include "combat/WeaponNameList.h"
#include "foundation/DataMaster.h"
#include "foundation/SystemSettingsList.h"
#include "items/GarageManager.h"
#include "items/PlayerStoreProfile.h"
#include "items/ShopManager.h"
#include "platform/core/Log.h"
#include "quests/QwestProfileList.h"

#include <charconv>
#include <string_view>

namespace {

// The member names are themselves the keys, so renaming a member leaves the value saved under its
// old name behind.
template <class E> void ClearMemberKeys() {
    for (auto& [value, name] : sky::EnumAll<E>())
        BaseProfile::ClearValue(std::string(name));
}

} // namespace

// The status separates text that can't be parsed from text that parses to no value; both return an
// empty any.
std::any BaseProfile::ReadAny(const std::string& key, ReadStatus& status) {
    std::string text = sky::Prefs::GetString(Prefixed(key));
    std::any value;
    try {
        value = OrvaneSerializier::JSONDeserialize(text);
    } catch (const sky::JsonError&) {
        status = ReadStatus::Unparsable;
        return {};
    }
    status = value.has_value() ? ReadStatus::Ok : ReadStatus::Nothing;
    return value;
}

void BaseProfile::LogLoadError(const std::string& key) {
    sky::Log::InfoFormat("BaseProfile: Error loading value with key = {0}", Prefixed(key));
}

int32_t BaseProfile::ArrayLength(const std::string& key, int32_t* stored) {
    const int32_t length = ResolveValue<int32_t>(key + ArrayLengthInteline, 0);
    // Hands out the length as stored, before any cut, so a caller can tell an array recorded as
    // empty from one whose elements are missing.
    if (stored) *stored = length;
    if (length <= 0) return length;
    const std::string prefix = Prefixed(key);
    // If the last element is there, one lookup settles it and the scan of all keys is avoided.
    if (length <= kMaxArrayLength && sky::Prefs::HasKey(prefix + std::to_string(length - 1))) return length;

    // The highest element index below the length that is stored; indexes are written without leading zeros.
    int64_t highest = -1;
    // With a stored length of 5 and only elements 0, 1 and 2 present, the scan finds 2 as the
    // highest and the length becomes 3. Gaps below the highest index don't shorten it.
    for (const std::string& stored : sky::Prefs::Store().Keys()) {
        if (stored.size() <= prefix.size() || stored.compare(0, prefix.size(), prefix) != 0) continue;
        std::string_view digits = std::string_view(stored).substr(prefix.size());
        // Ten digits are enough for the largest int32_t. A name such as "007" is a different key
        // from "7" and doesn't count.
        if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) continue;
        int64_t index = 0;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole rest must be a number, which rules out other keys that merely begin with the
        // same prefix.
        if (err != std::errc() || end != digits.data() + digits.size() || index >= length) continue;
        highest = std::max(highest, index);
    }
    // When no element is found, highest is still -1 and the result is 0.
    const int32_t cut = static_cast<int32_t>(std::min<int64_t>(highest + 1, kMaxArrayLength));
    if (cut != length)
        sky::Log::WarningFormat(
            "BaseProfile: the length {1} of the array {0} goes past its stored elements; {2} are read",
            Prefixed(key), length, cut);
    return cut;
}

void BaseProfile::ClearArray(const std::string& key) {
    int32_t stored = 0;
    int32_t length = ArrayLength(key, &stored);
    // Tests the stored length, not the cut one: a length of 5 with no elements left must still be
    // reset to 0 below.
    if (stored == 0) return;
    for (int32_t i = 0; i < length; ++i)
        ClearValue(key + std::to_string(i));
    StoreValue(int32_t{0}, key + ArrayLengthInteline);
}

bool BaseProfile::HasKey(const std::string& key) {
    return sky::Prefs::HasKey(Prefixed(key));
}

void BaseProfile::ClearValue(const std::string& key) {
    sky::Prefs::DeleteKey(Prefixed(key));
}

void BaseProfile::ClearProfile() {
    sky::Prefs::DeleteAll();
    sky::Prefs::Flush();
}

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
    // One batch: a crash part-way through leaves the profile as it was, and the end of the batch is durable.
    sky::Prefs::Batch batch;
    // Each enum whose names serve as profile keys needs a line here to be reset;
    // SystemSettingsList has none, in keeping with the method's name.
    ClearMemberKeys<StatsList>();
    ClearMemberKeys<WeaponNameList>();
    ClearMemberKeys<QwestProfileList>();
    ClearValue("SkipTraining");
    ShopManager::ClearBI(false);
    PlayerStoreProfile::ClearLoadout();
    FactionsManager::ClearPlayerRelations();
    PlayerInfoManager::ClearPlayerInfo();
    GarageManager::ClearGarageInfo();
    DataMaster::DeleteAllPropertys();
}

float BaseProfile::SoundVolume() {
    // Sound volume is written and read as a double, music volume as a float. Change the type in a
    // getter and its setter together, or saved values will be read as another type than they were
    // stored.
    return static_cast<float>(ResolveValue<double>(sky::EnumName(SystemSettingsList::SoundVolume), 1.0));
}

void BaseProfile::SetSoundVolume(float value) {
    StoreValue(static_cast<double>(value), sky::EnumName(SystemSettingsList::SoundVolume));
}

float BaseProfile::MusicVolume() {
    return ResolveValue<float>(sky::EnumName(SystemSettingsList::MusicVolume), 1.0f);
}

void BaseProfile::SetMusicVolume(float value) {
    StoreValue(value, sky::EnumName(SystemSettingsList::MusicVolume));
}

bool BaseProfile::SkipTraining() {
    return ResolveValue<bool>("SkipTraining", false);
}

void BaseProfile::SetSkipTraining(bool value) {
    StoreValue(value, "SkipTraining");
}
