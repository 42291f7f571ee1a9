#pragma once
// The ears of the scene (usually on the camera), the global pause and the master volume.

#include "platform/core/Component.h"

namespace sky {

class AudioListener : public Component {
public:
    // The first enabled listener, or null.
    static AudioListener* current();
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float v);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sky
