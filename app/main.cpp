// skyline: plays a headless session of the game for a span of game time and prints what happened.

#include "app/Session.h"
#include "platform/ads/Ads.h"
#include "platform/device/Application.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Skyline: plays a headless session of the game"};
    SessionOptions options;
    options.profile = (std::filesystem::path(sky::Application::persistentDataPath()) / "profile.db").string();
    app.add_option("--seconds", options.seconds, "Game time to play, in seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random numbers");
    app.add_option("--profile", options.profile, "Preferences file of the player profile");
    app.add_flag("--verbose", options.verbose, "Print the game's info log");
    app.add_flag("--accept-privacy", options.acceptPrivacy,
                 "Accept the privacy policy on the consent screen");
    std::vector<std::string> ads;
    app.add_option("--ads", ads,
                   "Advertising stand-in setting NAME=VALUE (fill-rate, load-delay, watch-time, watch-to-end, "
                   "show-fails, seed); repeatable");
    CLI11_PARSE(app, argc, argv);
    for (const std::string& setting : ads) {
        auto eq = setting.find('=');
        if (eq == std::string::npos || !sky::Ads::Override(setting.substr(0, eq), setting.substr(eq + 1))) {
            fmt::print(stderr, "skyline: --ads {}: unknown setting or bad value\n", setting);
            return 2;
        }
    }
    return Session(std::move(options)).Run();
}
