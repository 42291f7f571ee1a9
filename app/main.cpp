// skyline: plays a headless session of the game for a span of game time and prints what happened.

#include "app/Session.h"
#include "content/scenes/SceneNames.h"
#include "platform/ads/Ads.h"
#include "platform/device/Application.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// More game time than this is no session anyone waits for (and float time stops advancing long before
// the numbers run out).
constexpr double kMaxSeconds = 1.0e6;

// Returns an empty string to accept the text and a message to refuse it, as CLI11 validators do.
// The whole text must be consumed: "12s" parses as 12 but stops at the "s" and is refused.
// from_chars also reads "inf" and "nan", hence the finite test.
std::string CheckSeconds(const std::string& text) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    bool whole = r.ec == std::errc() && r.ptr == text.data() + text.size();
    if (whole && std::isfinite(v) && v >= 0 && v <= kMaxSeconds) return {};
    // The cast to int makes the limit print as 1000000 rather than 1000000.000000.
    return "game time is a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
           ", not '" + text + "'";
}

std::string CheckProfile(const std::string& text) {
    return text.empty() ? "the profile file name is empty" : "";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyline: plays a headless session of the game"};
    SessionOptions options;
    // The default goes in before parsing, so it stays when --profile is not given.
    options.profile = (std::filesystem::path(sky::Application::persistentDataPath()) / "profile.db").string();
    app.add_option("--seconds", options.seconds, "Game time to play, in seconds")
        ->check(CLI::Validator(CheckSeconds, "SECONDS"));
    app.add_option("--seed", options.seed, "Seed of the random numbers");
    app.add_option("--profile", options.profile, "Preferences file of the player profile")
        ->check(CLI::Validator(CheckProfile, "FILE"));
    app.add_flag("--verbose", options.verbose, "Print the game's info log");
    app.add_flag("--accept-privacy", options.acceptPrivacy,
                 "Accept the privacy policy on the consent screen");
    bool development = false;
    app.add_flag("--development", development, "Play as a development build (cheat panel, kill button)");
    auto* scene =
        app.add_option("--scene", options.scene,
                       "Start at a developer test scene instead of the consent screen (DeveloperTests)")
            ->check(CLI::IsMember({std::string(content::DeveloperTestsScene)}));
    std::vector<std::string> ads;
    app.add_option(
        "--ads", ads,
        "Advertising stand-in setting NAME=VALUE (fill-rate, load-delay, watch-time, watch-to-end, "
        "show-fails, seed); repeatable");
    // The option is looked up by name, so --development has to be added before this line. Giving
    // --scene alone is then a parse error.
    scene->needs("--development");
    // On a bad command line or --help this macro prints the message and returns from main, so
    // nothing below runs.
    CLI11_PARSE(app, argc, argv);
    // Each setting is split at its first equals sign: "fill-rate=0.5" gives the name "fill-rate"
    // and the value "0.5", and a further equals sign would belong to the value. The first bad
    // setting ends the program with code 2 before a session starts.
    for (const std::string& setting : ads) {
        auto eq = setting.find('=');
        if (eq == std::string::npos || !sky::Ads::Override(setting.substr(0, eq), setting.substr(eq + 1))) {
            fmt::print(stderr, "skyline: --ads {}: unknown setting or bad value\n", setting);
            return 2;
        }
    }
    if (development) sky::Device::profile().developmentBuild = true;
    return Session(std::move(options)).Run();
}
