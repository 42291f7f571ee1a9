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

#include <map>

namespace content {

namespace {

// Clips are shared by name so that the same clip is the same object wherever it is used.
std::shared_ptr<sky::AudioClip> Clip(const sky::Json& entry) {
    static std::map<std::string, std::shared_ptr<sky::AudioClip>> clips;
    // A sound-table row names its clip under "Clip"; a playlist entry is the clip itself.
    const sky::Json* named = entry.Find("Clip") ? entry.Find("Clip") : entry.Find("Name");
    const std::string& name = named->AsString();
    auto& clip = clips[name];
    if (!clip) clip = sky::AudioClip::Create(name, static_cast<float>(entry.Find("Length")->AsDouble()));
    return clip;
}

// The named data asset, or nothing (logged) when it is missing or unreadable.
std::optional<sky::Json> Data(const std::string& name) {
    auto text = sky::Assets::LoadText(name);
    if (!text) {
        sky::Log::Error("Sound data '" + name + "' is missing");
        return std::nullopt;
    }
    try {
        return sky::Json::Parse(*text);
    } catch (const std::exception& e) {
        sky::Log::Error("Sound data '" + name + "' is unreadable: " + e.what());
        return std::nullopt;
    }
}

const sky::Json::Array& Members(const std::optional<sky::Json>& data, const char* name) {
    static const sky::Json::Array none;
    const sky::Json* member = data ? data->Find(name) : nullptr;
    return member && member->IsArray() ? member->AsArray() : none;
}

void SoundObject(sky::SceneObject& o, float spatialBlend) {
    auto* source = o.AddComponent<sky::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = spatialBlend;
}

} // namespace

MusicList& RadioStations() {
    static MusicList list = [] {
        MusicList l;
        auto data = Data("Sound/Music");
        for (const auto& s : Members(data, "Stations")) {
            RadioStation station;
            station.Name = s.Find("Name")->AsString();
            station.LogoSprite = s.Find("Logo")->AsString();
            for (const auto& c : s.Find("Clips")->AsArray())
                station.AudioClips.push_back(Clip(c));
            l.Add(std::move(station));
        }
        return l;
    }();
    return list;
}

void AddBackgroundMusic() {
    auto data = Data("Sound/Music");
    // A scene root of its own: surviving scene loads keeps its whole hierarchy.
    auto* o = sky::SceneObject::Create("BackgroundMusic");
    o->SetActive(false);
    o->AddComponent<sky::AudioSource>()->playOnAwake = false;
    auto* music = o->AddComponent<BackgroundMusic>();
    for (const auto& c : Members(data, "MenuMusic"))
        music->Clips.push_back(Clip(c));
    if (const sky::Json* loop = data ? data->Find("TimeQuestClip") : nullptr)
        music->TimeQuestClip = Clip(*loop);
    o->SetActive(true);
}

void AddGameSound(sky::SceneObject* root) {
    if (!PoolManager::HasInstance() && !sky::FindObjectOfType<PoolManager>(true))
        sky::SceneObject::Create("PoolManager", root)->AddComponent<PoolManager>();
    AddBackgroundMusic(); // the surviving copy from the menu wins; this one serves a direct start

    auto data = Data("Sound/PointSounds");
    auto* points = sky::SceneObject::Create("PointSoundManager", root)->AddComponent<PointSoundManager>();
    points->pointSound = SoundTemplates::PointSound;
    points->SamplePointSound3D = SoundTemplates::PointSound3D;
    if (const sky::Json* volume = data ? data->Find("Volume") : nullptr)
        points->Volume = static_cast<float>(volume->AsDouble());
    for (const auto& r : Members(data, "Rows")) {
        PointSoundManager::AudioClipConfig row;
        row.name = r.Find("Name")->AsString();
        row.clip = Clip(r);
        row.volume = static_cast<float>(r.Find("Volume")->AsDouble());
        row.type = sky::EnumParse<TypeOfSound>(r.Find("Type")->AsString()).value_or(TypeOfSound::None);
        points->AudioClips.push_back(std::move(row));
    }

    auto* radio = sky::SceneObject::Create("RadioManager", root)->AddComponent<RadioManager>();
    radio->m_Stations = &RadioStations();

    // Sound objects of the ambient zones gather here; a zone looks for it under its hierarchy's root.
    sky::SceneObject::Create(AmbientSoundPoint::PointsParetName, root);
    auto* park = sky::SceneObject::Create("ParkAmbience", root);
    park->transform().SetPosition({40.0f, 0.0f, 40.0f});
    auto* zone = park->AddComponent<AmbientSoundPoint>();
    zone->SwitchingDistance = 30.0f;
    zone->AmbiantPointPrefab = SoundTemplates::AmbientPoint;
    AmbientSoundPoint::AmbientPoint birds;
    birds.Name = "Birds";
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
        o.GetComponent<sky::AudioSource>()->loop = true;
    });
}
