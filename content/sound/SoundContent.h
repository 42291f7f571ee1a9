#pragma once
// Authored sound content: the music player of the menu, the game scene's point sounds, radio and an
// ambient zone, the sound-object templates, and the clips and stations read from "Sound/Music" and
// "Sound/PointSounds".

#include "foundation/MusicList.h"
#include "foundation/PointSoundManager.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

namespace SoundTemplates {
inline constexpr const char* PointSound = "PointSound";
inline constexpr const char* PointSound3D = "PointSound3D";
inline constexpr const char* AmbientPoint = "AmbientPoint";
} // namespace SoundTemplates

// The data of "Sound/Music" and "Sound/PointSounds". Every member of a row is checked; a row with a
// missing or mistyped member is logged with the file, the row and the member, and skipped (a station
// whose clips are missing is kept, silent). A missing or unreadable file reads as empty, logged.
struct MusicData {
    std::vector<std::shared_ptr<sky::AudioClip>> MenuMusic;
    std::shared_ptr<sky::AudioClip> TimeQuestClip;
    std::vector<RadioStation> Stations;
};
struct PointSoundTable {
    float Volume = 1.0f;
    std::vector<PointSoundManager::AudioClipConfig> Rows;
};
MusicData ReadMusic(const std::string& asset);
PointSoundTable ReadPointSounds(const std::string& asset);

// The station list, loaded once and kept for the process (stations remember where they were left).
MusicList& RadioStations();

// The music player with the menu playlist and the timed-quest loop, as a scene root.
void AddBackgroundMusic();
// Point sounds, the radio, the message log and an ambient zone under the game scene's `root`.
void AddGameSound(sky::SceneObject* root);

} // namespace content
