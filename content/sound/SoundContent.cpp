/*
 * Reads the music and point-sound data files into clips, stations and sound rows, and builds the
 * scene objects that play them. A file passes through Data, Rows and the member readers, which log
 * a problem and return nothing; the callers then drop the affected entry and carry on, so bad data
 * costs sounds and does not stop the scene. File clips come from one shared table, and the radio's
 * station list is built once and kept for the whole run. The templates registered at the end must
 * exist before the managers create sounds from them.
 */
#include "content/sound/SoundContent.h"

#include "content/Content.h"
#include "foundation/AmbientSoundPoint.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/RadioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace content {

namespace {

// Clips are shared by name so that the same clip is the same object wherever it is used; the table holds
// them weakly, so clips nothing uses any more are let go.
std::shared_ptr<sky::AudioClip> SharedClip(const std::string& name, float length) {
    static std::map<std::string, std::weak_ptr<sky::AudioClip>> clips;
    static size_t pruneAt = 64;
    auto& slot = clips[name];
    // A live clip is returned as it is and the length passed in is ignored. If "A" is in use with
    // length 30, asking for "A" with 45 still gives the clip of 30.
    auto clip = slot.lock();
    if (clip) return clip;
    clip = sky::AudioClip::Create(name, length);
    slot = clip;
    // Expired entries are swept when the table reaches the threshold, which then becomes twice the
    // survivors but at least 64: 50 survivors set it to 100, 10 leave it at 64. This keeps the
    // sweeps rare. The new clip survives the sweep because the local pointer owns it.
    if (clips.size() >= pruneAt) {
        std::erase_if(clips, [](auto& entry) { return entry.second.expired(); });
        pruneAt = std::max<size_t>(64, clips.size() * 2);
    }
    return clip;
}

// Where a row sits in its data file, for the error that skips it.
struct RowPlace {
    // A reference, so the file name must outlive the place; the row's path below is an owned copy
    // because it is often built on the spot.
    const std::string& file;
    std::string where;   // e.g. "Stations[1].Clips[0]"
    const char* outcome; // e.g. "the clip is skipped"
};

void LogBadRow(const RowPlace& at, const std::string& problem) {
    sky::Log::Error(fmt::format("Sound data '{0}', {1}: {2}; {3}", at.file, at.where, problem, at.outcome));
}

// Finds a member and logs its absence, telling a row that is not an object from one that lacks the
// member. The returned pointer leads into the row, so the parsed data must outlive it.
const sky::Json* Member(const sky::Json& row, const char* member, const RowPlace& at) {
    if (!row.IsObject()) {
        LogBadRow(at, "the row is not an object");
        return nullptr;
    }
    const sky::Json* v = row.Find(member);
    if (!v) LogBadRow(at, fmt::format("\"{0}\" is missing", member));
    return v;
}

// The member as a text, or nothing (logged) when it is missing or not a text.
const std::string* TextMember(const sky::Json& row, const char* member, const RowPlace& at) {
    const sky::Json* v = Member(row, member, at);
    // A null here was already logged by Member, so just the wrong type is reported and one fault
    // gives one log line.
    if (v && !v->IsString()) {
        LogBadRow(at, fmt::format("\"{0}\" is not a text", member));
        return nullptr;
    }
    return v ? &v->AsString() : nullptr;
}

// The member as a finite number from 0, or nothing (logged).
std::optional<float> AmountMember(const sky::Json& row, const char* member, const RowPlace& at) {
    const sky::Json* v = Member(row, member, at);
    if (!v) return std::nullopt;
    // A value that is not a number becomes -1 and fails the same range test. The test is written
    // as a negation so that NaN fails too, and its upper bound keeps the cast to float in range: 0
    // passes, 1e39 does not.
    double d = v->IsNumber() ? v->AsDouble() : -1.0;
    if (!(d >= 0.0 && d <= std::numeric_limits<float>::max())) {
        LogBadRow(at, fmt::format("\"{0}\" is not a number from 0", member));
        return std::nullopt;
    }
    return static_cast<float>(d);
}

// The clip an entry names under `nameMember`, with its "Length"; nothing (logged) when either is bad.
std::shared_ptr<sky::AudioClip> ClipMember(const sky::Json& entry, const char* nameMember,
                                           const RowPlace& at) {
    // The name is checked first, so an entry with both members bad logs the name alone.
    const std::string* name = TextMember(entry, nameMember, at);
    if (!name) return nullptr;
    auto length = AmountMember(entry, "Length", at);
    if (!length) return nullptr;
    return SharedClip(*name, *length);
}

// The named data asset, or nothing (logged) when it is missing or unreadable.
std::optional<sky::Json> Data(const std::string& name) {
    auto text = sky::Assets::LoadText(name);
    if (!text) {
        sky::Log::Error("Sound data '" + name + "' is missing");
        return std::nullopt;
    }
    // Parse reports malformed text by throwing; catching it here lets callers treat a broken file
    // like a missing one.
    try {
        sky::Json data = sky::Json::Parse(*text);
        if (data.IsObject()) return data;
        sky::Log::Error("Sound data '" + name + "' is not an object");
    } catch (const std::exception& e) {
        sky::Log::Error("Sound data '" + name + "' is unreadable: " + e.what());
    }
    return std::nullopt;
}

// A list of rows at the top of a data file; empty (logged) when it is missing or not a list.
const sky::Json::Array& Rows(const std::optional<sky::Json>& data, const std::string& file,
                             const char* name) {
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call. For the same reason a returned list stays valid only while the caller keeps its data.
    static const sky::Json::Array none;
    // Silent, because Data has already logged why there is nothing to read.
    if (!data) return none;
    const sky::Json* member = data->Find(name);
    if (member && member->IsArray()) return member->AsArray();
    sky::Log::Error(
        fmt::format("Sound data '{0}': \"{1}\" is {2}", file, name, member ? "not a list" : "missing"));
    return none;
}

std::string Place(const char* list, size_t index) {
    return fmt::format("{0}[{1}]", list, index);
}

std::optional<RadioStation> ReadStation(const sky::Json& s, const std::string& file,
                                        const std::string& where) {
    RowPlace at{file, where, "the station is skipped"};
    const std::string* name = TextMember(s, "Name", at);
    if (!name) return std::nullopt;
    RadioStation station;
    station.Name = *name;
    // A missing logo is accepted without a log, but a logo of the wrong type drops the whole
    // station.
    if (const sky::Json* logo = s.Find("Logo")) {
        if (!logo->IsString()) {
            LogBadRow(at, "\"Logo\" is not a text");
            return std::nullopt;
        }
        station.LogoSprite = logo->AsString();
    }
    // A station without clips stays on the dial, silent, showing its name.
    const sky::Json* clips = s.Find("Clips");
    if (!clips || !clips->IsArray()) {
        LogBadRow({file, where, "the station is kept without clips"},
                  clips ? "\"Clips\" is not a list" : "\"Clips\" is missing");
        return station;
    }
    for (size_t i = 0; i < clips->AsArray().size(); ++i) {
        RowPlace clipAt{file, where + "." + Place("Clips", i), "the clip is skipped"};
        // A bad clip is left out and the loop goes on, so the station keeps its good clips in file
        // order.
        if (auto clip = ClipMember(clips->AsArray()[i], "Name", clipAt)) station.AudioClips.push_back(clip);
    }
    return station;
}

// Shared body of the three sound templates. Playing on wake is off, so a new copy stays silent
// until something plays it; a blend of 0 gives flat sound and 1 fully positional sound.
void SoundObject(sky::SceneObject& o, float spatialBlend) {
    auto* source = o.AddComponent<sky::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = spatialBlend;
}

} // namespace

// The three sections are read independently, so a fault in one leaves the others intact. If the
// file itself fails, the result has no clips or stations. The parsed data stays in a local until
// the end because the row lists point into it.
MusicData ReadMusic(const std::string& asset) {
    MusicData music;
    auto data = Data(asset);
    const auto& menu = Rows(data, asset, "MenuMusic");
    for (size_t i = 0; i < menu.size(); ++i)
        if (auto clip = ClipMember(menu[i], "Name", {asset, Place("MenuMusic", i), "the clip is skipped"}))
            music.MenuMusic.push_back(clip);
    // Looked up directly and not through Member, so a file without this clip is not logged as
    // faulty.
    if (const sky::Json* loop = data ? data->Find("TimeQuestClip") : nullptr)
        music.TimeQuestClip =
            ClipMember(*loop, "Name", {asset, "TimeQuestClip", "there is no timed-quest music"});
    const auto& stations = Rows(data, asset, "Stations");
    for (size_t i = 0; i < stations.size(); ++i)
        if (auto station = ReadStation(stations[i], asset, Place("Stations", i)))
            music.Stations.push_back(std::move(*station));
    return music;
}

PointSoundTable ReadPointSounds(const std::string& asset) {
    PointSoundTable table;
    auto data = Data(asset);
    // The volume is optional: asking for it first avoids the "missing" log that AmountMember would
    // write.
    if (data && data->Find("Volume")) {
        if (auto v = AmountMember(*data, "Volume", {asset, "the table", "the volume stays 1"}))
            table.Volume = *v;
    }
    const auto& rows = Rows(data, asset, "Rows");
    for (size_t i = 0; i < rows.size(); ++i) {
        RowPlace at{asset, Place("Rows", i), "the row is skipped"};
        const sky::Json& r = rows[i];
        PointSoundManager::AudioClipConfig row;
        const std::string* name = TextMember(r, "Name", at);
        if (!name) continue;
        row.name = *name;
        const std::string* type = TextMember(r, "Type", at);
        if (!type) continue;
        auto member = sky::EnumParse<TypeOfSound>(*type);
        if (!member) {
            LogBadRow(at, fmt::format("\"Type\" names no sound type ('{0}')", *type));
            continue;
        }
        row.type = *member;
        auto volume = AmountMember(r, "Volume", at);
        if (!volume) continue;
        row.volume = *volume;
        row.clip = ClipMember(r, "Clip", at);
        if (!row.clip) continue;
        // Reached only when name, type, volume and clip have all been read, so the table holds no
        // half-filled rows.
        table.Rows.push_back(std::move(row));
    }
    return table;
}

MusicList& RadioStations() {
    // Built on the first call and then shared: later calls return the same list without reading
    // the file again. Being static, it also outlives scenes, which the radio manager's plain
    // pointer to it relies on.
    static MusicList list = [] {
        MusicList l;
        for (auto& station : ReadMusic("Sound/Music").Stations)
            l.Add(std::move(station));
        return l;
    }();
    return list;
}

void AddBackgroundMusic() {
    MusicData data = ReadMusic("Sound/Music");
    // A scene root of its own: surviving scene loads keeps its whole hierarchy.
    auto* o = sky::SceneObject::Create("BackgroundMusic");
    // Inactive while it is filled, so the component wakes with its clips in place.
    o->SetActive(false);
    o->AddComponent<sky::AudioSource>()->playOnAwake = false;
    auto* music = o->AddComponent<BackgroundMusic>();
    music->Clips = std::move(data.MenuMusic);
    music->TimeQuestClip = std::move(data.TimeQuestClip);
    o->SetActive(true);
}

void AddGameSound(sky::SceneObject* root) {
    // Both checks are needed: a pool manager placed under a still inactive root may not have
    // registered itself as the instance, and the search with true finds inactive ones too.
    if (!PoolManager::HasInstance() && !sky::FindObjectOfType<PoolManager>(true))
        sky::SceneObject::Create("PoolManager", root)->AddComponent<PoolManager>();
    AddBackgroundMusic(); // the surviving copy from the menu wins; this one serves a direct start

    PointSoundTable table = ReadPointSounds("Sound/PointSounds");
    auto* points = sky::SceneObject::Create("PointSoundManager", root)->AddComponent<PointSoundManager>();
    points->pointSound = SoundTemplates::PointSound;
    points->SamplePointSound3D = SoundTemplates::PointSound3D;
    points->Volume = table.Volume;
    points->AudioClips = std::move(table.Rows);

    auto* radio = sky::SceneObject::Create("RadioManager", root)->AddComponent<RadioManager>();
    radio->m_Stations = &RadioStations();

    // Sound objects of the ambient zones gather here; a zone looks for it under its hierarchy's root.
    sky::SceneObject::Create(AmbientSoundPoint::PointsParetName, root);
    auto* park = sky::SceneObject::Create("ParkAmbience", root);
    // The zone's centre is about 56.6 units from the origin, where the game scene places the hero,
    // so he starts outside the switching distance of 30.
    park->transform().SetPosition({40.0f, 0.0f, 40.0f});
    auto* zone = park->AddComponent<AmbientSoundPoint>();
    zone->SwitchingDistance = 30.0f;
    zone->AmbiantPointPrefab = SoundTemplates::AmbientPoint;
    AmbientSoundPoint::AmbientPoint birds;
    birds.Name = "Birds";
    // Created directly and not through the shared table, so a data file naming the same clip would
    // get a different object.
    birds.AmbientSound = sky::AudioClip::Create("Ambient_Birds", 24.0f);
    birds.MinVolume = 0.1f;
    birds.MaxVolume = 0.8f;
    zone->AmbientPoints.push_back(std::move(birds));
}

} // namespace content

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(content::SoundTemplates::PointSound,
                                  [](sky::SceneObject& o) { content::SoundObject(o, 0.0f); });
    sky::Engine::RegisterTemplate(content::SoundTemplates::PointSound3D,
                                  [](sky::SceneObject& o) { content::SoundObject(o, 1.0f); });
    sky::Engine::RegisterTemplate(content::SoundTemplates::AmbientPoint, [](sky::SceneObject& o) {
        content::SoundObject(o, 1.0f);
        // SoundObject has just added the source, so the lookup finds it; ambient sounds loop,
        // while the two point-sound templates leave looping alone.
        o.GetComponent<sky::AudioSource>()->loop = true;
    });
}
