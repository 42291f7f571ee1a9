#pragma once
// The in-vehicle radio: authored stations played through the music player's source, switched with the
// "Radio" axis (a station changes when the control is released), resuming a station roughly where it would
// be had it kept playing.

#include "foundation/MusicList.h"
#include "foundation/SceneInstance.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class RadioManager : public sky::Component {
public:
    // A clip never starts later than its length minus this, and a station resumes only when more than
    // this would remain of its clip.
    static constexpr float ClipOffset = 1.5f;

    // The last manager created, or none.
    static RadioManager* Instance() { return s_instance.Get(); }

    sky::Ref<sky::SceneObject> RadioPanel; // may be empty
    sky::Ref<sky::Image> RadioLogoImage;   // may be empty
    sky::Ref<sky::Text> RadioNameText;     // may be empty
    MusicList* m_Stations = nullptr;       // the shared asset (not owned)
    bool BlockRadio = false;               // set while the timed-quest music plays

    void EnableRadio();
    void DisableRadio();
    void NextStation();
    void PrevStation();

    void EnableStation();
    void DisableStation();
    void NextClip();
    // 0 when the range holds at most one index; else a uniform draw in [start, end) other than `exclusion`.
    static int GetRandomIndex(int start, int end, int exclusion);
    void TurnClipFromPlace(float timeOffset, bool isStop);

    bool isPlay() const { return m_isPlay; }
    int currentRadioIndex() const { return m_currentRadioIndex; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    int StationCount() const { return m_Stations ? m_Stations->Count() : 0; }
    RadioStation& Current() { return m_Stations->Item(m_currentRadioIndex); }
    void StopSource();

    static SceneInstance<RadioManager> s_instance;
    int m_currentRadioIndex = 0;
    sky::Ref<sky::AudioSource> audioSource;
    bool m_isPlay = false;
    float prevRadioInput = 0.0f;
};
