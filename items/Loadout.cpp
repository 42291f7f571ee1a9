/*
 * Keeps equipment as small ordered key-to-ID tables and translates between slots and their text
 * keys. Outfit keys come from one fixed table that is read in both directions and also fills a
 * fresh loadout, while weapon keys are built from a prefix and a number. The codec writes a table
 * as a flat JSON object with a type tag and skips that tag when reading it back.
 */
#include "items/Loadout.h"

#include <algorithm>
#include <charconv>

// The pointer leads into the entries, so a later Set that adds a key can leave it dangling.
const int32_t* LoadoutTable::Find(const std::string& key) const {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

void LoadoutTable::Set(const std::string& key, int32_t value) {
    for (auto& [k, v] : entries)
        if (k == key) {
            // Overwrites in place, so the key keeps its position in the order.
            v = value;
            return;
        }
    entries.emplace_back(key, value);
}

Loadout Loadout::New() {
    Loadout l;
    for (const char* key : SkinKeys())
        l.Skin.Set(key, 0);
    return l;
}

std::string Loadout::KeyFromWeaponSlot(int slotIndex) {
    return WeaponsKeyPrefix + std::to_string(slotIndex);
}

int Loadout::WeaponSlotFromKey(const std::string& key) {
    const std::string prefix = WeaponsKeyPrefix;
    // A bare prefix with no number is refused here as well.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return -1;
    int index = -1;
    const char* begin = key.data() + prefix.size();
    const char* end = key.data() + key.size();
    auto r = std::from_chars(begin, end, index, fromBase);
    // The number must fill the rest of the key and fit an int: "WeaponSlot12" gives 12, while
    // "WeaponSlot2x" stops before the end and gives -1.
    return r.ec == std::errc() && r.ptr == end ? index : -1;
}

namespace {

// One row ties a stored key to its slot. The key text is what saved loadouts hold, so changing it
// cuts them off from the slot.
struct SkinKey {
    const char* key;
    SkinSlot slot;
};

// In the order a fresh loadout fills them.
constexpr SkinKey skinKeys[] = {
    {"HeadID", SkinSlot::Head},
    {"FaceID", SkinSlot::Face},
    {"BodyID", SkinSlot::Body},
    {"ArmsID", SkinSlot::Arms},
    {"ForearmsID", SkinSlot::Forearms},
    {"HandsID", SkinSlot::Hands},
    {"UpperLegsID", SkinSlot::Thighs},
    {"LowerLegsID", SkinSlot::Shins},
    {"FootsID", SkinSlot::Foots},
    {"HatID", SkinSlot::Hat},
    {"GlassID", SkinSlot::Glass},
    {"MaskID", SkinSlot::Mask},
    {"LeftBraceletID", SkinSlot::LeftBracelet},
    {"RightBraceletID", SkinSlot::RightBracelet},
    {"LeftHuckleID", SkinSlot::LeftHuckle},
    {"RightHuckleID", SkinSlot::RightHuckle},
    {"LeftPalmID", SkinSlot::LeftPalm},
    {"RightPalmID", SkinSlot::RightPalm},
    {"LeftToeID", SkinSlot::LeftToe},
    {"RightToeID", SkinSlot::RightToe},
    {"ExternalBodyID", SkinSlot::ExternalBody},
    {"ExternalForearmsID", SkinSlot::ExternalForearms},
    {"ExternalFootsID", SkinSlot::ExternalFoots},
};

} // namespace

const std::vector<const char*>& Loadout::SkinKeys() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> k;
        for (const SkinKey& e : skinKeys)
            k.push_back(e.key);
        return k;
    }();
    return keys;
}

std::string Loadout::KeyFromSkinSlot(SkinSlot slot) {
    for (const SkinKey& e : skinKeys)
        if (e.slot == slot) return e.key;
    return {};
}

SkinSlot Loadout::SkinSlotFromKey(const std::string& key) {
    for (const SkinKey& e : skinKeys)
        if (key == e.key) return e.slot;
    // IsSkinKey relies on this value being negative.
    return static_cast<SkinSlot>(-1);
}

std::vector<int32_t> Loadout::GetEquipedSkinIDs() const {
    std::vector<int32_t> ids;
    // Zero marks an empty slot, and one item may fill several slots: IDs 5, 0, 5, 7 give 5, 7. The
    // linear search keeps key order.
    for (auto& [key, id] : Skin.entries)
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

namespace serialization {

sky::Json Codec<LoadoutTable>::Write(const LoadoutTable& t) {
    sky::Json j = sky::Json::MakeObject();
    for (auto& [k, v] : t.entries)
        j.Add(k, sky::Json(static_cast<int64_t>(v)));
    // The tag shares the object with the entries, which is why Read has to skip it.
    j.Add("$type", Name());
    return j;
}

LoadoutTable Codec<LoadoutTable>::Read(const sky::Json& j, ReadContext& ctx) {
    // A null table reads as empty, but any other value that is not an object throws.
    if (j.IsNull()) return {};
    if (!j.IsObject()) throw DeserializeError("expected an object of " + Name());
    LoadoutTable t;
    for (auto& [k, v] : j.AsObject()) {
        if (k == "$type" || k == "$id") continue;
        // Going through Set means a repeated key keeps its first position and takes the last
        // value.
        t.Set(k, Codec<int32_t>::Read(v, ctx));
    }
    return t;
}

} // namespace serialization
