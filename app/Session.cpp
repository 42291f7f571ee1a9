/*
 * Plays one headless session from start to exit code. Run opens the profile store, builds the
 * engine on top of it and loads a first scene, then alternates one fixed-length engine frame with
 * one call of Drive until the game time is used up, the game asks to quit, or something fails.
 * Drive stands in for the player by looking at the active scene and pressing at most one screen's
 * buttons per frame. The engine's callbacks only print and set flags, which the loop and Drive
 * read afterwards. A summary is printed at the end, after failures inside the loop too.
 */
#include "app/Session.h"

#include "camera/CameraManager.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/game/GameServices.h"
#include "content/quests/CityQuests.h"
#include "content/scenes/SceneNames.h"
#include "foundation/PerformanceDetecting.h"
#include "foundation/PerformanceDetectingManager.h"
#include "foundation/PrivacyPolicyManager.h"
#include "foundation/QualityManager.h"
#include "frontend/UIMenu.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/ads/Ads.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <filesystem>

namespace {

// Releases the profile file when the session ends, however it ends.
struct ProfileInUse {
    ~ProfileInUse() { sky::Prefs::Use(nullptr); }
};

} // namespace

int Session::Run() {
    sky::Log::SetEcho(true, m_options.verbose);
    sky::Random::InitState(m_options.seed);
    std::error_code ec;
    // A bare file name such as "profile.db" has an empty parent path. The error_code overload
    // reports trouble in ec instead of throwing, and ec is left unread because the attempt to open
    // the store below decides whether the session can start.
    std::filesystem::create_directories(std::filesystem::path(m_options.profile).parent_path(), ec);
    try {
        sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(m_options.profile));
    } catch (const sky::PrefsStoreError& e) {
        fmt::print(stderr, "skyline: {}\n", e.what());
        return 1;
    }
    // Declared before the engine on purpose: locals are destroyed in reverse order, so the engine
    // is torn down while the profile store is still in use, and only then is the store released.
    ProfileInUse profileInUse;

    content::RegisterAll();
    sky::Engine engine;
    // The handler only raises a flag; the search for the consent screen waits for the next Drive,
    // which runs after the frame has finished.
    engine.sceneLoaded.Add([this](const sky::Scene& scene, sky::LoadSceneMode) {
        fmt::print("scene: {}\n", scene.name);
        m_sceneChanged = true;
    });
    // The event is reached through the class and not through this engine, so the handler captures
    // nothing and holds no reference to the session's locals. Level 0 is the case where the result
    // panel is up and the quality level is only stored.
    PerformanceDetecting::concluded.Add([](float score, int level) {
        if (level)
            fmt::print("benchmark: score {:.1f}, quality level {} ({})\n", score,
                       QualityManager::QualityLevel(), sky::EnumName(QualityManager::QualityLvl()));
        else
            fmt::print("benchmark: score {:.1f}, result panel shown, quality level {} stored\n", score,
                       QualityManager::QualityLevel());
    });
    bool sceneFailed = false;
    engine.sceneBuildFailed.Add([&sceneFailed](const sky::Scene& scene, const std::string& error) {
        fmt::print(stderr, "skyline: the scene {} failed to build: {}\n", scene.name, error);
        sceneFailed = true;
    });
    auto wallStart = std::chrono::steady_clock::now();
    // The wall clock is already running, so the reported wall time includes loading the first
    // scene.
    engine.LoadScene(m_options.scene.empty() ? content::FirstSceneName : m_options.scene);

    const float frame = 1.0f / 30.0f;
    int code = 0;
    // The small tolerance absorbs rounding in the summed frame times. If 30 frames add up to
    // 0.9999999 for a one-second session, the sum counts as 1 and no 31st frame is played. With 0
    // seconds the body never runs and the exit code stays 0.
    while (!sceneFailed && engine.time().time + 1e-6 < m_options.seconds &&
           !sky::Application::isQuitRequested()) {
        engine.Frame(frame);
        // The failure flag is tested before Drive, so that no buttons are pressed in a scene that
        // failed to build during this frame.
        if (sceneFailed || !Drive()) {
            code = 1;
            break;
        }
    }
    // Catches a scene that failed in LoadScene above, when the loop body never ran to set the
    // code.
    if (sceneFailed) code = 1;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    fmt::print("frames: {}\nphysics steps: {}\ngame time: {:.2f} s\nwall time: {:.3f} s\n",
               engine.time().frameCount, engine.physicsStepCount(), engine.time().time, wall);
    // The counts below describe the city, so a session that ends in another scene prints only the
    // four lines above.
    if (engine.activeScene().name == "Game") {
        content::CityCounts city = content::CountCity();
        fmt::print("active sectors: {}\nstashed objects: {} ({} live)\n", city.activeSectors,
                   city.stashedObjects, city.liveStashedObjects);
        fmt::print("lane points: {} road, {} sidewalk; pedestrian mixes in {} sectors\n", city.roadPoints,
                   city.sidewalkPoints, city.pedestrianMixSectors);
        fmt::print("vehicles in the streets: {}\n", city.vehicles);
        const content::QuestCounts quests = content::CountQuests();
        fmt::print("quests: {} read, {} available, {} active, {} completed\n", quests.read, quests.available,
                   quests.active, quests.completed);
        std::vector<std::string> found, missing;
        for (const auto& manager : content::GameManagers())
            (manager.found ? found : missing).push_back(manager.name);
        fmt::print("game managers ({}): {}\n", found.size(), fmt::join(found, ", "));
        if (!missing.empty()) fmt::print("missing managers: {}\n", fmt::join(missing, ", "));
        // Only the first live banner is described; the emptiness test comes first in the chain, so
        // index 0 is read only when there is one.
        auto banners = sky::Ads::liveBanners();
        fmt::print("adverts: banner {}; {} interstitials and {} rewarded videos shown\n",
                   banners.empty()        ? "none"
                   : banners[0]->loaded() ? "loaded"
                                          : "requested",
                   sky::Ads::showCount(sky::AdFormat::Interstitial),
                   sky::Ads::showCount(sky::AdFormat::Rewarded));
        fmt::print("people in the streets: {} ({} fighting)\n", city.people, city.fighting);
        if (PlayerManager* players = PlayerManager::Find(); players && players->Hero()) {
            const Player& hero = *players->Hero();
            const sky::Vector3 at = hero.transform().position();
            const CameraManager* director = CameraManager::Instance();
            // Without a camera manager this is simply false, and the hero's line leaves out the
            // camera remark.
            const bool followed = director && director->CameraTarget.Get() == hero.sceneObject();
            fmt::print(
                "hero: {} at ({:.1f}, {:.1f}, {:.1f}), health {:.0f}/{:.0f}, stamina {:.0f}/{:.0f}{}\n",
                hero.sceneObject()->name(), at.x, at.y, at.z, hero.Health->Current, hero.Health->Max,
                hero.stats.stamina.Current, hero.stats.stamina.Max,
                followed ? ", followed by the camera" : "");
        }
        if (auto* nav = sky::FindObjectOfType<sky::NavigationSurface>())
            fmt::print("navigation mesh: {} tiles, {} polygons, baked in {:.2f} s\n", nav->report().tiles,
                       nav->report().polygons, nav->report().seconds);
    }
    return code;
}

// Called once after every frame. The checks go from consent to benchmark to menu, and each one
// that applies returns at once, so later screens are not touched while an earlier one still needs
// an answer. True also means "nothing to do yet": the next frame tries again.
bool Session::Drive() {
    // The consent screen is looked for once after each load, not in every frame.
    if (m_sceneChanged) {
        // The result is stored even when nothing was found, which drops the previous scene's
        // screen.
        m_gate.Reset(sky::FindObjectOfType<PrivacyPolicyManager>());
        m_sceneChanged = false;
    }
    auto* gate = m_gate.Get();
    // A consent screen that is being destroyed, is hidden or has already been accepted no longer
    // holds up the session.
    if (gate && !gate->IsDestroying() && gate->sceneObject()->activeInHierarchy() && !gate->IsAccepted()) {
        if (!m_options.acceptPrivacy) {
            fmt::print("stopped at the privacy consent screen: the policy is not accepted on this profile "
                       "(--accept-privacy accepts it)\n");
            return false;
        }
        gate->AcceptButtonClicked();
        return true;
    }
    const std::string scene = sky::Engine::Get().activeScene().name;
    if (scene == "PerformanceDetecting") {
        DriveBenchmark();
        return true;
    }
    // A profile the benchmark has not measured yet goes there from the menu first.
    if (scene == "Menu" && sky::FindObjectOfType<PerformanceDetectingManager>() &&
        !PerformanceDetectingManager::IsDetected())
        return true;
    if (scene == "Menu" && !m_newGameStarted) {
        auto* menu = sky::FindObjectOfType<UIMenu>();
        auto* dialog = Game::UI::UniversalYesNoPanel::Instance();
        if (menu && dialog) {
            // Set only once both the menu and the dialog exist, so a menu that is not complete yet
            // is tried again next frame. Once set, it keeps later frames from starting the game
            // again. YesClick must follow StartNewGame, as it answers the yes/no panel for it.
            m_newGameStarted = true;
            menu->StartNewGame();
            dialog->YesClick();
        }
    }
    return true;
}

// Runs every frame while the benchmark scene is active and does nothing until the test has ended
// with its result panel showing, so calling it early is harmless.
void Session::DriveBenchmark() {
    auto* benchmark = sky::FindObjectOfType<PerformanceDetecting>();
    if (benchmark && benchmark->testEnd && benchmark->ResultPanel && benchmark->ResultPanel->activeSelf()) {
        fmt::print("benchmark: the device is below the game's needs; playing anyway\n");
        benchmark->PlayAnyway();
    }
}
