#pragma once
// Each ads test runs on a fresh profile, a fresh advertising service and its own engine with the
// main-thread queue; frames are a quarter second of real time, so delays land on whole frames.

#include "foundation/MainThreadExecuter.h"
#include "foundation/SoundManager.h"
#include "frontend/AdsController.h"
#include "frontend/AdsManager.h"
#include "frontend/AdsProfiler.h"
#include "platform/ads/Ads.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main-thread queue belongs to the process; jobs left by an earlier test must not use up this one's
// frames.
inline void DrainMainThreadQueue() {
    sky::Engine drain;
    sky::SceneObject::Create("drain")->AddComponent<MainThreadExecuter>()->RunsPerFrame = 1 << 20;
    drain.Frame(0.0f);
}

// A fresh profile, advertising service, device and sound settings, before an engine is made; and the same
// left behind after it has gone.
inline void FreshAdsWorld() {
    sky::Ads::Reset();
    DrainMainThreadQueue();
    sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
    sky::Device::Reset();
    SoundManager::ForgetInstance();
    AdsProfiler::ForgetCache();
    AdsManager::BannerEnabled = true;
}
inline void LeaveAdsWorld() {
    sky::Ads::Reset();
    DrainMainThreadQueue();
    AdsProfiler::ForgetCache();
    SoundManager::ForgetInstance();
    sky::Device::Reset();
    sky::Prefs::Use(nullptr);
}

class AdsTest : public ::testing::Test {
protected:
    // Real seconds per frame.
    float Frame = 0.25f;

    void SetUp() override {
        FreshAdsWorld();
        sky::Random::InitState(3);
        engine = std::make_unique<sky::Engine>();
        sky::SceneObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
    }
    void TearDown() override {
        engine.reset();
        LeaveAdsWorld();
    }

    // Frames, each starting with every notification the service has sent so far in the main-thread queue.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            sky::Ads::WaitIdle();
            engine->Frame(Frame);
        }
        sky::Ads::WaitIdle();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }

    UITemplate::AdsController* MakeController(bool initialBanner = true) {
        auto* o = sky::SceneObject::Create("AdsController");
        o->SetActive(false);
        auto* c = o->AddComponent<UITemplate::AdsController>();
        c->InitialyEnableBanner = initialBanner;
        c->AndroidIds = {"test-banner", "test-interstitial", "test-rewarded"};
        o->SetActive(true);
        return c;
    }

    std::unique_ptr<sky::Engine> engine;
};

// Collects the answers a show request gets.
struct Answers {
    std::vector<AdsResult> results;
    AdsCallback Callback() {
        return [this](AdsResult r) { results.push_back(r); };
    }
};
