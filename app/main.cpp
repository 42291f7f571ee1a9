// skyline: runs the game headless for a span of game time and prints what happened.

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

std::string DefaultProfilePath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local/share";
    else
        base = std::filesystem::temp_directory_path();
    return (base / "skyline" / "profile.db").string();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyline: plays a headless session of the game"};
    float seconds = 60.0f;
    unsigned seed = 1;
    std::string profile = DefaultProfilePath();
    bool verbose = false;
    app.add_option("--seconds", seconds, "Game time to play, in seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_option("--profile", profile, "Preferences file of the player profile");
    app.add_flag("--verbose", verbose, "Print the game's info log");
    CLI11_PARSE(app, argc, argv);

    sky::Log::SetEcho(true, verbose);
    sky::Random::InitState(seed);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(profile).parent_path(), ec);

    content::RegisterAll();
    sky::Engine engine;
    auto wallStart = std::chrono::steady_clock::now();
    engine.LoadScene("Boot");
    fmt::print("scene: {}\n", engine.activeScene().name);
    const float frame = 1.0f / 30.0f;
    while (engine.time().time + 1e-6 < seconds)
        engine.Frame(frame);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    fmt::print("frames: {}\nphysics steps: {}\ngame time: {:.2f} s\nwall time: {:.3f} s\n",
               engine.time().frameCount, engine.physicsStepCount(), engine.time().time, wall);
    return 0;
}
