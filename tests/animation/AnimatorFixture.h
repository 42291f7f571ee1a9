#pragma once
// Small controllers and an object to play them on, shared by the animation suites.

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace animtest {

using namespace sky;

inline std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
    return AnimationClip::Create(name, length, loop);
}

class AnimatorTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* body = SceneObject::Create("Body");

    Animator* Attach(std::shared_ptr<AnimatorController> controller) {
        return body->AddComponent<Animator>(std::move(controller));
    }
    // Frames of `dt` seconds; each steps frame-mode animators once.
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i)
            engine.Frame(dt);
    }
    static std::string Current(const Animator& a, int layer = 0) {
        for (const char* n : {"A", "B", "C", "Dead", "Idle", "Idle2", "Action"})
            if (a.GetCurrentStateInfo(layer).IsName(n)) return n;
        return "?";
    }
};

} // namespace animtest
