#pragma once
// One headless session: opens the profile, starts the app at its first scene and plays the start-up flow
// (consent, menu, the first-run benchmark, new game, "Game") for a span of game time, printing each scene
// as it loads.

#include "platform/core/Object.h"

#include <string>

class PrivacyPolicyManager;

struct SessionOptions {
    float seconds = 60.0f;
    unsigned seed = 1;
    std::string profile;
    bool verbose = false;
    bool acceptPrivacy = false; // answer the consent screen with "accept"
    std::string scene;          // the scene to start at instead of the first one
};

class Session {
public:
    explicit Session(SessionOptions options) : m_options(std::move(options)) {}
    // The process exit code: 0 for a session played to its end, 1 when it could not start, a scene failed to
    // build or it stopped at the consent screen.
    int Run();

private:
    // Plays the player's part on the screen that is up; false when the session cannot go on.
    bool Drive();
    // Plays on past the benchmark's result panel.
    void DriveBenchmark();

    SessionOptions m_options;
    bool m_newGameStarted = false;
    bool m_sceneChanged = false;
    sky::Ref<PrivacyPolicyManager> m_gate;
};
