// Runs the `skyline` executable on a fresh profile, as the README's run command does.

#include "foundation/BaseProfile.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sys/wait.h>

namespace {

// The code stays -1 when the program could not be started or did not end by a normal exit, a value
// that no exit status can take.
struct RunResult {
    int code = -1;
    std::string output;
};

// Runs the program through the shell and waits for it to end. The arguments are pasted in
// unquoted, so callers can pass several flags in one string and write '' for an empty one. The
// redirect puts errors and normal output into the same string.
RunResult RunSkyline(const std::string& args) {
    RunResult r;
    std::string command = std::string(SKYLINE_APP_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf;
    // Reads until fread returns 0 at the end of the pipe. This has to come before pclose: a
    // program with more output than the pipe holds would otherwise be stuck or cut off while
    // writing.
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
        r.output.append(buf.data(), n);
    int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit, so a run ended by a signal is mapped to
    // -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Removes what an earlier run left and returns a path whose directory does not exist yet, so the
// program has to create it. Tests use different names and thus do not delete each other's
// profiles.
std::string FreshProfile(const std::string& name) {
    auto dir = std::filesystem::path(SKYLINE_TEST_TMP) / "profile-app";
    std::filesystem::remove_all(dir / name);
    return (dir / name / "profile.db").string();
}

} // namespace

TEST(AppTest, ANewProfileStopsAtTheGateWithoutConsent) {
    std::string profile = FreshProfile("refused");
    RunResult r = RunSkyline("--seconds 5 --profile " + profile);
    EXPECT_EQ(r.code, 1) << r.output;
    // The newline after the name makes this match the whole scene line. The run must also name the
    // flag that gives consent, and must not get as far as the menu.
    EXPECT_NE(r.output.find("scene: Consent\n"), std::string::npos);
    EXPECT_NE(r.output.find("--accept-privacy"), std::string::npos);
    EXPECT_EQ(r.output.find("scene: Menu"), std::string::npos);
}

TEST(AppTest, AcceptedConsentPlaysIntoTheGameAndKeepsTheConsentAsAnInteger) {
    std::string profile = FreshProfile("accepted");
    RunResult r = RunSkyline("--seconds 5 --accept-privacy --profile " + profile);
    ASSERT_EQ(r.code, 0) << r.output;
    // A new profile is measured by the device benchmark between the menu and the game.
    EXPECT_NE(r.output.find("scene: Consent\nscene: Menu\nscene: PerformanceDetecting\nbenchmark: score "),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\nscene: Menu\nscene: Game\n"), std::string::npos) << r.output;
    // The city streams around the camera: some sectors on, and only part of the stash live.
    std::smatch city;
    // Groups 1 to 3 are the active sectors, the stashed objects and the live ones. The assertion
    // has to stop the test on a mismatch, because stoi throws on the empty groups. The match
    // refers into r.output, which must stay unchanged while city is used.
    ASSERT_TRUE(std::regex_search(
        r.output, city, std::regex(R"(\nactive sectors: (\d+)\nstashed objects: (\d+) \((\d+) live\)\n)")))
        << r.output;
    EXPECT_GT(std::stoi(city[1]), 0);
    EXPECT_GT(std::stoi(city[3]), 0);
    EXPECT_LT(std::stoi(city[3]), std::stoi(city[2]));
    // Every manager the game scene places answers; the session lists them.
    EXPECT_NE(r.output.find("\ngame managers ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("CameraManager, CameraCollision"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("missing managers"), std::string::npos) << r.output;

    std::optional<sky::PrefValue> level;
    {
        sky::SqlitePrefsStore store(profile);
        // Consent is stored under its bare key as a 64-bit integer, whereas the quality level goes
        // through the profile prefix. The block closes this store before the file is opened again
        // below.
        EXPECT_EQ(store.Get("PrivacyPolicyAcceptedKey"), sky::PrefValue(int64_t{1}));
        level = store.Get(BaseProfile::Prefixed("QualityLevel"));
        ASSERT_TRUE(level);
    }
    // BaseProfile reads through the process-wide Prefs, so the store is installed there for this
    // one typed read and replaced by nullptr before the program runs on the same file.
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(profile));
    EXPECT_TRUE(BaseProfile::GetValue<bool>("PerformanceDetected"));
    sky::Prefs::Use(nullptr);

    // Accepted once, later runs pass the gate by themselves.
    RunResult again = RunSkyline("--seconds 5 --profile " + profile);
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_NE(again.output.find("scene: Menu\nscene: Game\n"), std::string::npos) << again.output;
    // Measured once: the benchmark is skipped and its level kept.
    EXPECT_EQ(again.output.find("PerformanceDetecting"), std::string::npos) << again.output;
    // Compares the optional with its type included, so a level rewritten in another form would
    // fail as well.
    EXPECT_EQ(sky::SqlitePrefsStore(profile).Get(BaseProfile::Prefixed("QualityLevel")), level);
}

TEST(AppTest, RefusesAbsurdGameTimeAndAnEmptyProfileName) {
    std::string profile = FreshProfile("flags");
    // nan and inf are spellings that float parsers accept, 1e39 is beyond the float range of about
    // 3.4e38, 2000000 is above the limit of 1000000, and 5x has trailing text. Each has to be
    // refused for its own reason.
    const char* refused[] = {"--seconds nan",     "--seconds inf", "--seconds 1e39", "--seconds -1",
                             "--seconds 2000000", "--seconds 5x",  "--profile ''"};
    for (const char* args : refused) {
        // Consent is given, so a refusal cannot come from the gate. The fresh profile is added
        // except where the case brings its own empty name, which a second flag could override.
        RunResult r = RunSkyline(std::string("--accept-privacy ") + args +
                                 (std::string(args).starts_with("--profile") ? "" : " --profile " + profile));
        EXPECT_NE(r.code, 0) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("scene:"), std::string::npos) << args << "\n" << r.output;
    }
    RunResult empty = RunSkyline("--seconds 1 --profile ''");
    EXPECT_NE(empty.output.find("the profile file name is empty"), std::string::npos) << empty.output;
    RunResult nan = RunSkyline("--seconds nan --profile " + profile);
    EXPECT_NE(nan.output.find("game time is a number of seconds from 0 to 1000000"), std::string::npos)
        << nan.output;
    // None of the refused runs may leave a file behind, so the flags have to be checked before the
    // profile is opened.
    EXPECT_FALSE(std::filesystem::exists(profile));
}

TEST(AppTest, TheDeveloperSceneOpensOnlyInADevelopmentBuild) {
    std::string profile = FreshProfile("developer");
    RunResult dev = RunSkyline("--development --scene DeveloperTests --seconds 2 --profile " + profile);
    ASSERT_EQ(dev.code, 0) << dev.output;
    // rfind with position 0 looks only at the start of the output, so the developer scene must be
    // the first line, ahead of any consent scene, although no consent was given.
    EXPECT_EQ(dev.output.rfind("scene: DeveloperTests\n", 0), 0u) << dev.output;
    // One case lacks the development flag, the other has it but asks for a scene that may not be
    // opened directly.
    const char* refused[] = {"--scene DeveloperTests", "--development --scene Game"};
    for (const char* args : refused) {
        RunResult r = RunSkyline(std::string(args) + " --seconds 1 --profile " + profile);
        EXPECT_NE(r.code, 0) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("frames:"), std::string::npos) << args << "\n" << r.output;
    }
}

TEST(AppTest, AProfileThatCannotBeWrittenIsRefusedUntouched) {
    std::string profile = FreshProfile("damaged");
    RunResult first = RunSkyline("--seconds 1 --accept-privacy --profile " + profile);
    ASSERT_EQ(first.code, 0) << first.output;
    auto size = std::filesystem::file_size(profile);
    // The bytes overwritten below have to start inside the file. Past its end, the write would
    // only make it longer and damage nothing.
    ASSERT_GT(size, 4096u);
    {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file. The write covers offsets 4104 to 4359, so the start of the file still
        // looks like a database. Leaving the block flushes it before the next run.
        std::fstream f(profile, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 8);
        f << std::string(256, '\x5a');
    }
    // Reads the raw bytes, so the last check covers the whole file and would notice even a repair
    // or a recreated database.
    auto read = [&] {
        std::ifstream in(profile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string before = read();
    RunResult r = RunSkyline("--seconds 1 --accept-privacy --profile " + profile);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("is damaged"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("scene:"), std::string::npos) << r.output;
    EXPECT_EQ(read(), before);
}
