/*
 * Runs the frame loop as a routine that lives from enabling to disabling.
 */
#include "frontend/GifAnimator.h"

void GifAnimator::OnEnable() {
    m_routine = StartRoutine(Play());
}

void GifAnimator::OnDisable() {
    if (m_routine) StopRoutine(m_routine);
    m_routine = {};
}

sky::Routine GifAnimator::Play() {
    while (true) {
        for (size_t i = 0; i < m_Images.size(); ++i) {
            if (m_TargetImage) m_TargetImage->sprite = m_Images[i].Frame;
            co_await sky::Wait::RealSeconds(m_Images[i].Delay);
        }
        // With no images this is the only suspension; without it the loop would never yield.
        co_await sky::Wait::Frame();
    }
}
