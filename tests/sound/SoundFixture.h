#pragma once
// Each sound test runs on a fresh profile, a fresh sound-settings instance and its own engine.

#include "foundation/BaseProfile.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        SoundManager::ForgetInstance();
        sky::Random::InitState(7);
    }
    void TearDown() override {
        SoundManager::ForgetInstance();
        sky::Prefs::Use(nullptr);
    }

    SoundManager& sound() { return SoundManager::instance(); }
    static std::string Stored(const std::string& key) {
        return sky::Prefs::GetString(BaseProfile::Prefixed(key));
    }
    static std::shared_ptr<sky::AudioClip> Clip(const std::string& name, float length) {
        return sky::AudioClip::Create(name, length);
    }
    // An object with an audio source that waits to be told to play.
    static sky::AudioSource* Source(const std::string& name) {
        auto* source = sky::SceneObject::Create(name)->AddComponent<sky::AudioSource>();
        source->playOnAwake = false;
        return source;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(engine.settings().fixedDeltaTime);
    }

    sky::Engine engine;
};
