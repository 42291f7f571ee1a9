#include "items/Loadout.h"

#include <charconv>

const int32_t* LoadoutTable::Find(const std::string& key) const {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

void LoadoutTable::Set(const std::string& key, int32_t value) {
    for (auto& [k, v] : entries)
        if (k == key) {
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
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return -1;
    int index = -1;
    const char* begin = key.data() + prefix.size();
    const char* end = key.data() + key.size();
    auto r = std::from_chars(begin, end, index, fromBase);
    return r.ec == std::errc() && r.ptr == end ? index : -1;
}

const std::vector<const char*>& Loadout::SkinKeys() {
    static const std::vector<const char*> keys = {"HeadID",         "FaceID",
                                                  "BodyID",         "ArmsID",
                                                  "ForearmsID",     "HandsID",
                                                  "UpperLegsID",    "LowerLegsID",
                                                  "FootsID",        "HatID",
                                                  "GlassID",        "MaskID",
                                                  "LeftBraceletID", "RightBraceletID",
                                                  "LeftHuckleID",   "RightHuckleID",
                                                  "LeftPalmID",     "RightPalmID",
                                                  "LeftToeID",      "RightToeID",
                                                  "ExternalBodyID", "ExternalForearmsID",
                                                  "ExternalFootsID"};
    return keys;
}

namespace serialization {

sky::Json Codec<LoadoutTable>::Write(const LoadoutTable& t) {
    sky::Json j = sky::Json::MakeObject();
    for (auto& [k, v] : t.entries)
        j.Add(k, sky::Json(static_cast<int64_t>(v)));
    j.Add("$type", Name());
    return j;
}

LoadoutTable Codec<LoadoutTable>::Read(const sky::Json& j, ReadContext& ctx) {
    if (j.IsNull()) return {};
    if (!j.IsObject()) throw DeserializeError("expected an object of " + Name());
    LoadoutTable t;
    for (auto& [k, v] : j.AsObject()) {
        if (k == "$type" || k == "$id") continue;
        t.Set(k, Codec<int32_t>::Read(v, ctx));
    }
    return t;
}

} // namespace serialization
