#pragma once
// Frame-by-frame sprite animation: each frame shows for its own delay of real time, and after the last
// one (and one more frame) it starts again; it runs only while enabled.

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

struct GifImage {
    std::string Frame;  // sprite
    float Delay = 0.0f; // seconds
};

class GifAnimator : public sky::Component {
public:
    sky::Ref<sky::Image> m_TargetImage;
    std::vector<GifImage> m_Images;

    void OnEnable() override;
    void OnDisable() override;

private:
    sky::Routine Play();
    sky::RoutineHandle m_routine;
};
