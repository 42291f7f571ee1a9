#pragma once
// Each interface test runs on a fresh profile and sound settings, an engine of its own with a screen and a
// canvas, a pool, real-time holds that don't really wait, and game time running at normal speed.

#include "content/Content.h"
#include "foundation/GameplayUtils.h"
#include "foundation/MApplication.h"
#include "foundation/PoolManager.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/graphics/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        SoundManager::ForgetInstance();
        sky::Device::Reset();
        sky::Device::profile().realBlocking = false;
        GameplayUtils::_currentTimeScale = 1.0f;
        MApplication::SetCurrentLevel(1);
        content::RegisterAll();
        sky::Screen::SetResolution(1600, 1200);
        engine = std::make_unique<sky::Engine>();
        sky::SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        canvasObject = sky::RectTransform::Create("Canvas")->sceneObject();
        canvasObject->AddComponent<sky::Canvas>();
    }
    void TearDown() override {
        engine.reset();
        sky::Device::Reset();
        SoundManager::ForgetInstance();
        sky::Prefs::Use(nullptr);
    }

    void Frames(int n = 1, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine->Frame(delta);
    }
    // One press of a key, seen in the next frame.
    void PressKey(sky::KeyCode key) {
        sky::Input::InjectKey(key, true);
        sky::Input::InjectKey(key, false);
        Frames(2);
    }
    static int Plays(const std::string& clip) {
        const auto& history = sky::AudioMixer::Instance().history();
        return static_cast<int>(
            std::count_if(history.begin(), history.end(), [&](const auto& r) { return r.clip == clip; }));
    }

    std::unique_ptr<sky::Engine> engine;
    sky::SceneObject* canvasObject = nullptr;
};
