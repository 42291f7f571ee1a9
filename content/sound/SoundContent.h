#pragma once
// Authored sound content: the music player of the menu, the game scene's point sounds, radio and an
// ambient zone, the sound-object templates, and the clips and stations read from "Sound/Music" and
// "Sound/PointSounds".

#include "foundation/MusicList.h"
#include "platform/core/SceneObject.h"

namespace content {

namespace SoundTemplates {
inline constexpr const char* PointSound = "PointSound";
inline constexpr const char* PointSound3D = "PointSound3D";
inline constexpr const char* AmbientPoint = "AmbientPoint";
} // namespace SoundTemplates

// The station list, loaded once and kept for the process (stations remember where they were left).
MusicList& RadioStations();

// The music player with the menu playlist and the timed-quest loop, as a scene root.
void AddBackgroundMusic();
// Point sounds, the radio, the message log and an ambient zone under the game scene's `root`.
void AddGameSound(sky::SceneObject* root);

} // namespace content
