/*
 * Carries a session from an empty profile to the loaded game scene before each test, and takes it
 * all down again afterwards. SetUp stores the answers that the start would otherwise ask for,
 * creates the engine and the log, and goes through the menu. Tests then move time with Seconds or
 * RunUntil, in fixed steps of kFrame, and finish by asking Errors what was logged.
 */
#pragma once
// The game scene as a session reaches it: a fresh profile past the consent and the benchmark, the menu,
// a new game, then "Game".

#include "content/Content.h"
#include "content/scenes/SceneNames.h"
#include "foundation/BaseProfile.h"
#include "foundation/QualityManager.h"
#include "frontend/UIMenu.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

constexpr float kFrame = 1.0f / 30.0f;

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store comes first because the values below are written into it, and they must be
        // there before the first scene reads them.
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        sky::Device::Reset();
        sky::Device::profile().developmentBuild = DevelopmentBuild();
        content::RegisterAll();
        sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
        BaseProfile::StoreValue(true, "PerformanceDetected");
        BaseProfile::StoreValue(int32_t{QualityManager::HighQualityLevelIndex}, "QualityLevel");
        BaseProfile::StoreValue(int32_t{QualityManager::HighQualityClipPlane}, "FarClipPlane");
        engine = std::make_unique<sky::Engine>();
        log = std::make_unique<sky::LogCapture>();

        engine->LoadScene(content::FirstSceneName);
        ASSERT_TRUE(RunUntil("Menu"));
        NewGame();
    }
    // SetUp runs on the finished object, so a derived fixture's answer is the one used; a call
    // from the constructor would not reach it.
    virtual bool DevelopmentBuild() const { return false; }
    // From the menu: a new game, confirmed, up to the game scene.
    void NewGame() {
        auto* menu = sky::FindObjectOfType<UIMenu>();
        ASSERT_NE(menu, nullptr);
        menu->StartNewGame();
        ASSERT_NE(Game::UI::UniversalYesNoPanel::Instance(), nullptr);
        Game::UI::UniversalYesNoPanel::Instance()->YesClick();
        ASSERT_TRUE(RunUntil("Game"));
    }
    void TearDown() override {
        // Undone in reverse order: the log, then the engine, and the store last, so that it is
        // still there while the scene closes.
        log.reset();
        engine.reset();
        sky::Device::Reset();
        sky::Prefs::Use(nullptr);
    }
    bool RunUntil(const std::string& scene, int limit = 300) {
        // The scene is checked before each frame, so nothing runs if it is already active. The
        // default limit is ten seconds.
        for (int i = 0; i < limit && engine->activeScene().name != scene; ++i)
            engine->Frame(kFrame);
        return engine->activeScene().name == scene;
    }
    void Seconds(float s) {
        // The added half rounds to the nearest frame, so 0.2 seconds gives 6 frames even if the
        // division yields 5.999.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i)
            engine->Frame(kFrame);
    }
    // Counts from the last log->Clear(), so tests clear the log to leave the loading out.
    int Errors() const { return log->Count(sky::LogLevel::Error) + log->Count(sky::LogLevel::Exception); }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::LogCapture> log;
};
