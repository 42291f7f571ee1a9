// The sound tables and radio stations: any text gives the rows that are whole, each bad one logged.

#include "FuzzSupport.h"
#include "content/sound/SoundContent.h"
#include "platform/core/Assets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    sky::Assets::SetText("Sound/Music", text);
    sky::Assets::SetText("Sound/PointSounds", text);
    content::MusicData music = content::ReadMusic("Sound/Music");
    for (auto& station : music.Stations)
        for (auto& clip : station.AudioClips)
            fuzz::Check(clip != nullptr, "a station holds an empty clip", station.Name);
    content::PointSoundTable table = content::ReadPointSounds("Sound/PointSounds");
    for (auto& row : table.Rows)
        fuzz::Check(row.clip != nullptr, "a sound row without a clip", row.name);
    sky::Assets::ClearTexts();
    return 0;
}
