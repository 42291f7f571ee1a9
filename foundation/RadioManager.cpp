/*
 * Plays random clips from a list of stations through the shared music source, and lets a station
 * seem to run on while another is heard. Switching notes the time and clip position of the station
 * being left, and EnableStation works from them on return. While the radio is on, FixedUpdate
 * follows a finished clip with another and Update reads the tuning input.
 */
#include "foundation/RadioManager.h"

#include "controls/Controls.h"
#include "foundation/BackgroundMusic.h"
#include "frontend/InGameLogManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>

SceneInstance<RadioManager> RadioManager::s_instance;

void RadioManager::Awake() {
    s_instance.Set(this);
}

void RadioManager::EnableRadio() {
    // An empty station list leaves the radio off.
    if (BlockRadio || StationCount() == 0) return;
    if (auto* panel = RadioPanel.Get()) panel->SetActive(true);
    m_isPlay = true;
    auto* music = BackgroundMusic::instance();
    audioSource = music ? music->GetAudioSource() : nullptr;
    m_currentRadioIndex = sky::Random::Range(0, StationCount());
    EnableStation();
}

void RadioManager::DisableRadio() {
    if (!m_isPlay) return;
    if (auto* panel = RadioPanel.Get()) panel->SetActive(false);
    m_isPlay = false;
    StopSource();
}

void RadioManager::StopSource() {
    if (auto* source = audioSource.Get(); source && source->isPlaying()) source->Stop();
}

void RadioManager::EnableStation() {
    if (StationCount() == 0) return;
    RadioStation& station = Current();
    if (auto* logo = RadioLogoImage.Get()) logo->sprite = station.LogoSprite;
    if (auto* text = RadioNameText.Get()) text->text = station.Name;
    InGameLogManager::TryRegisterNewMessage(MessageType::RadioName, station.Name);

    const int clipCount = static_cast<int>(station.AudioClips.size());
    if (clipCount == 0) {
        StopSource();
        return;
    }
    // An index beyond the list is pulled back to its end: 5 with 3 clips becomes 2.
    station.CurrentClipIndex = std::clamp(station.CurrentClipIndex, 0, clipCount - 1);
    const auto& clip = station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)];
    float elapsed = sky::Time::fixedTime() - station.LastTime;
    float remaining = (clip ? clip->length() : 0.0f) - station.LastClipTime;
    float offset = 0.0f;
    // A station left at 50 s of a 200 s clip and tuned in again 30 s later has 150 s remaining and
    // resumes at 80 s, provided 30 plus ClipOffset is below 150.
    if (elapsed + ClipOffset < remaining) {
        offset = elapsed + station.LastClipTime;
        if (station.StationEnabled) {
            TurnClipFromPlace(offset, false);
            station.StationEnabled = true;
            return;
        }
    }
    // If the old clip would have run out meanwhile, offset is still 0, which TurnClipFromPlace
    // takes as a request for a random position.
    station.CurrentClipIndex = GetRandomIndex(0, clipCount, station.CurrentClipIndex);
    TurnClipFromPlace(offset, false);
    station.StationEnabled = true;
}

void RadioManager::TurnClipFromPlace(float timeOffset, bool isStop) {
    if (isStop) {
        StopSource();
        return;
    }
    auto* source = audioSource.Get();
    if (!source || StationCount() == 0) return;
    RadioStation& station = Current();
    if (station.CurrentClipIndex < 0 ||
        station.CurrentClipIndex >= static_cast<int>(station.AudioClips.size()))
        return;
    const auto& clip = station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)];
    if (!clip) return;
    float latest = std::max(0.0f, clip->length() - ClipOffset);
    float start = 0.0f;
    // Zero draws a random start, a positive offset is held to ClipOffset before the end, and a
    // negative one starts at the beginning.
    if (timeOffset == 0.0f)
        start = sky::Random::Range(0.0f, latest);
    else if (timeOffset > 0.0f)
        start = std::min(timeOffset, latest);
    source->clip = clip;
    // Starting resets the position, so it is set after.
    if (!source->isPlaying()) source->Play();
    source->SetTime(start);
}

void RadioManager::DisableStation() {
    if (StationCount() == 0) return;
    RadioStation& station = Current();
    station.LastTime = sky::Time::fixedTime();
    if (auto* source = audioSource.Get()) station.LastClipTime = source->time();
}

void RadioManager::NextStation() {
    if (StationCount() == 0) return;
    // Must precede the index change, as it writes the time and position into the current station.
    DisableStation();
    m_currentRadioIndex = (m_currentRadioIndex + 1) % StationCount();
    EnableStation();
}

void RadioManager::PrevStation() {
    if (StationCount() == 0) return;
    DisableStation();
    // Adding the count less one avoids a negative remainder: with 4 stations, 0 goes to (0 + 3) %
    // 4 = 3.
    m_currentRadioIndex = (m_currentRadioIndex + StationCount() - 1) % StationCount();
    EnableStation();
}

void RadioManager::NextClip() {
    auto* source = audioSource.Get();
    if (!source || source->isPlaying() || StationCount() == 0) return;
    RadioStation& station = Current();
    const int clipCount = static_cast<int>(station.AudioClips.size());
    if (clipCount == 0) return;
    station.CurrentClipIndex = GetRandomIndex(0, clipCount, station.CurrentClipIndex);
    source->clip = station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)];
    source->Play();
}

int RadioManager::GetRandomIndex(int start, int end, int exclusion) {
    // With fewer than two choices the loop below could keep drawing the excluded index without
    // end.
    if (end == start || end == start + 1) return 0;
    int index = exclusion;
    while (index == exclusion)
        index = sky::Random::Range(start, end);
    return index;
}

void RadioManager::FixedUpdate() {
    if (m_isPlay) NextClip();
}

void RadioManager::Update() {
    if (!m_isPlay) return;
    float input = Controls::GetAxis("Radio");
    // A station changes when the input returns to zero, so holding it switches once; the previous
    // value tells the direction.
    if (input == 0.0f && prevRadioInput > 0.0f)
        NextStation();
    else if (input == 0.0f && prevRadioInput < 0.0f)
        PrevStation();
    prevRadioInput = input;
}
