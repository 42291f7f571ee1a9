// One frame of the hero's play in the "Game" scene (walking up the street, flying on the rope to a tower,
// shooting the pistol), its cost split by the source folder of each component's class: the engine
// reports every update, physics-step and late hook, and what is left of the frame is the engine's own
// systems (physics, animation, interface, navigation).

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/TargetManager.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "content/Content.h"
#include "content/items/ItemCatalogue.h"
#include "foundation/DontGoThroughThings.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/HookTimer.h"
#include "platform/graphics/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// The order matters when a class name occurs in two folders: the one listed first here gets it,
// because the map keeps its first entry for a name.
const char* const kFolders[] = {"camera",     "character", "city",  "combat", "content",  "controls",
                                "foundation", "frontend",  "items", "quests", "vehicles", "platform"};

// Class name -> folder, read from the headers of the source tree.
const std::unordered_map<std::string, std::string>& ClassFolders() {
    // The static initialiser scans the headers once, on the first call; later calls return the
    // finished map.
    static const auto map = [] {
        std::unordered_map<std::string, std::string> out;
        // The name must be followed by a colon or an opening brace on the same line. "struct Idle
        // : Base {" gives Idle, while the forward declaration "class Player;" and an "enum class"
        // do not match.
        const std::regex declaration(
            R"(^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?[:{])");
        for (const char* folder : kFolders) {
            const std::filesystem::path root = std::filesystem::path(SKYLINE_SOURCE_DIR) / folder;
            // Iterating over a folder that does not exist would throw, so it is skipped.
            if (!std::filesystem::exists(root)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.path().extension() != ".h") continue;
                std::ifstream in(entry.path());
                std::smatch m;
                for (std::string line; std::getline(in, line);)
                    if (std::regex_search(line, m, declaration)) out.emplace(m[1].str(), folder);
            }
        }
        return out;
    }();
    return map;
}

// Reduces a type to its bare class name and looks that up. Results are cached per type, the
// "other" ones included, so demangling happens once for each type and not on every hook.
const std::string& FolderOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    int status = 0;
    // The returned buffer comes from malloc and belongs to the caller: it is copied into a string
    // first and then freed. If demangling fails the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments go first, since they may contain "::" themselves. "ns::Box<a::B>" becomes
    // "ns::Box" and then "Box"; cutting at the last "::" first would leave "B>".
    if (auto t = name.find('<'); t != std::string::npos) name.resize(t);
    if (auto c = name.rfind("::"); c != std::string::npos) name = name.substr(c + 2);
    const auto& folders = ClassFolders();
    auto f = folders.find(name);
    return cache.emplace(type, f != folders.end() ? f->second : "other").first->second;
}

// Global because the hook function receives only a type and a time. BM_HeroFrame clears it at the
// start of every run.
std::map<std::string, double> g_folderSeconds;

void CountHook(const std::type_info& type, double seconds) {
    g_folderSeconds[FolderOf(type)] += seconds;
}

// The values are the benchmark's arguments, cast straight from state.range(0), so they must stay
// in step with the Arg calls and the argument name at the registration.
enum class Play { Walk = 0, Rope = 1, Shoot = 2 };

// The game scene with the hero set up for one kind of play.
struct HeroGame {
    // Owns the scene that hero and motor point into; both pointers are good only until the engine
    // is reset.
    std::unique_ptr<sky::Engine> engine;
    Player* hero = nullptr;
    AnimationController* motor = nullptr;
    Play play;

    explicit HeroGame(Play p) : play(p) {
        // The benchmark function can be entered several times in one process, and the static makes
        // the registration happen only once.
        static const bool registered = (content::RegisterAll(), true);
        (void)registered;
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        engine = std::make_unique<sky::Engine>();
        engine->LoadScene("Game");
        // 300 frames of 1/30 s give the scene ten seconds of game time before the hero is looked
        // up.
        for (int i = 0; i < 300; ++i)
            engine->Frame(kFrame);
        hero = PlayerManager::Find()->Hero();
        motor = hero->GetComponent<AnimationController>();
        namespace Ids = content::ItemIds;
        for (int id : {Ids::Rope, Ids::WallClimb})
            if (auto* item = dynamic_cast<GameItemAbility*>(ItemsManager::Instance()->GetItem(id)))
                item->Enable();
        if (play == Play::Shoot) {
            auto* weapons = hero->GetComponent<WeaponController>();
            weapons->ChooseSlot(2); // the pistol
            // One second of game time passes between choosing the slot and asking for the current
            // weapon.
            for (int i = 0; i < 30; ++i)
                engine->Frame(kFrame);
            // Without this the magazine and reserve could run out during a long run, and later
            // frames would no longer measure shooting.
            if (auto* gun = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon())) gun->IsFiniteAmmo = false;
            sky::VirtualInput::SetButtonDown("Fire");
        }
        Restart();
    }
    // The virtual buttons and axes are not part of this object, so they are let go here to keep a
    // held Fire button from leaking into the next game. The engine goes before the preferences it
    // was started with.
    ~HeroGame() {
        sky::VirtualInput::SetButtonUp("Fire");
        sky::VirtualInput::SetAxis("Vertical", 0.0f);
        engine.reset();
        sky::Prefs::Use(nullptr);
    }

    // Back to the play's start: the street north of the crossing, or 20 m before a tower's front.
    void Restart() {
        const sky::Vector3 at = play == Play::Rope ? sky::Vector3(30, 0, -5) : sky::Vector3(0, 0, 0);
        // The motor's state, the velocity and the remembered previous position are all reset
        // together with the move, so that the jump back is not treated as motion from the old
        // place.
        motor->Reset();
        hero->transform().SetPosition(at);
        hero->transform().SetRotation(sky::Quat::Identity());
        hero->GetComponent<sky::RigidBody>()->SetVelocity(sky::Vec3::zero);
        hero->GetComponent<DontGoThroughThings>()->SetPrevPostion(at);
        sky::VirtualInput::SetAxis("Vertical", play == Play::Walk ? 1.0f : 0.0f);
        // Rope shots cost stamina; short of it the game stops to offer help.
        if (CharacterStat* stamina = Player::CurrentStamina()) stamina->Set(stamina->Max);
        // Ten frames, a third of a second, let the hero settle at the new place before the rope is
        // aimed.
        for (int i = 0; i < 10; ++i)
            engine->Frame(kFrame);
        if (play == Play::Rope) {
            // The crosshair high on the screen, on the tower's face.
            TargetManager* aim = TargetManager::Instance();
            const sky::Camera* camera = sky::Camera::main();
            // Both aim positions get the same point; on a 1920 by 1080 view that is (960, 864).
            aim->crosshairImagePosition =
                aim->ropeAimPosition = {camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.8f, 0};
            // The button is held for exactly one frame, because a press and release with no frame
            // between them would give the game no chance to see it.
            sky::VirtualInput::SetButtonDown("ShootRope");
            engine->Frame(kFrame);
            sky::VirtualInput::SetButtonUp("ShootRope");
        }
    }
    // A walk starts at z = 0 and is sent back once it passes 60; a rope play restarts when the
    // flight is over; shooting happens on the spot and never needs it.
    bool NeedsRestart() const {
        if (play == Play::Walk) return hero->transform().position().z > 60.0f;
        if (play == Play::Rope) return !motor->IsRopeFlying();
        return false;
    }
};

void BM_HeroFrame(benchmark::State& state) {
    HeroGame game(static_cast<Play>(state.range(0)));
    g_folderSeconds.clear();
    // Installed only after the constructor has finished, so the warm-up frames are not counted.
    sky::SetHookTimer(&CountHook);
    double frameSeconds = 0.0;
    for (auto _ : state) {
        if (game.NeedsRestart()) {
            state.PauseTiming();
            // The timer is taken off during the restart. Its frames are not added to frameSeconds,
            // so hook time collected there would make the subtraction at the end wrong.
            sky::SetHookTimer(nullptr);
            game.Restart();
            sky::SetHookTimer(&CountHook);
            state.ResumeTiming();
        }
        // Measured by hand around the frame alone, to have a total that covers the same frames as
        // the hook times.
        const auto start = std::chrono::steady_clock::now();
        game.engine->Frame(kFrame);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sky::SetHookTimer(nullptr);
    const double frames = static_cast<double>(state.iterations());
    double hooks = 0.0;
    for (const auto& [folder, seconds] : g_folderSeconds) {
        state.counters[folder + "_us"] = seconds / frames * 1e6;
        hooks += seconds;
    }
    // What no hook accounts for: with 2.0 s of frames, 1.2 s of hooks and 1000 frames this gives
    // 800 microseconds per frame.
    state.counters["engine_systems_us"] = (frameSeconds - hooks) / frames * 1e6;
}
BENCHMARK(BM_HeroFrame)->ArgName("walk0_rope1_shoot2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
