// skyline: plays a headless session of the game for a span of game time and prints what happened.

#include "app/Session.h"
#include "platform/device/Application.h"

#include <CLI/CLI.hpp>

#include <filesystem>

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
    CLI11_PARSE(app, argc, argv);
    return Session(std::move(options)).Run();
}
