#pragma once
// Quality and benchmark tests run on a fresh in-memory profile and their own engine.

#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

class QualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        sky::Device::Reset();
        engine = std::make_unique<sky::Engine>();
    }
    void TearDown() override {
        engine.reset();
        sky::Device::Reset();
        sky::Prefs::Use(nullptr);
    }
    // Frames of `frame` seconds until `seconds` of real time have passed.
    void Run(double seconds, float frame = 0.1f) {
        const double end = engine->time().realtime + seconds - 1e-6;
        while (engine->time().realtime < end)
            engine->Frame(frame);
    }
    // An active object with one component of type T.
    template <class T> T* Make(const std::string& name, sky::SceneObject* parent = nullptr) {
        return sky::SceneObject::Create(name, parent)->AddComponent<T>();
    }

    std::unique_ptr<sky::Engine> engine;
};
