#pragma once
// The radio stations: an authored list asset. Each station also keeps where it was left for the rest of
// the process, so the asset is loaded once and shared across scenes.

#include "foundation/BaseListScriptable.h"
#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

struct RadioStation {
    std::string Name;
    std::string LogoSprite;
    std::vector<std::shared_ptr<sky::AudioClip>> AudioClips;
    // Run-time state.
    int CurrentClipIndex = 0;
    bool StationEnabled = false;
    float LastTime = 0.0f;     // fixed game time when the station was last switched away from
    float LastClipTime = 0.0f; // play position of its clip at that moment
};

class MusicList : public BaseListScriptable<RadioStation> {};
