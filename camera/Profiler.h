#pragma once
// Named stopwatch segments for measuring code by hand during development.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace CharacterUtils {

class Profiler {
public:
    using Clock = std::chrono::steady_clock;

    // Starts (or resumes) the segment; time between a Stop and the next Start is not counted.
    static void Start(const std::string& key);
    // Pauses the segment; nothing for a segment that is not running.
    static void Stop(const std::string& key);
    // One line per segment in the order first started: key, " ", milliseconds, " [ms] | ", microseconds,
    // " [us]".
    static std::string GetResults();
    static void Reset();
    // Replaces the steady clock until an empty source is set (tests).
    static void SetClockSource(std::function<Clock::time_point()> source);

private:
    struct Segment {
        std::string key;
        Clock::duration total{0};
        Clock::time_point started;
        bool running = false;
    };
    static Segment& Find(const std::string& key);
    static Clock::time_point Now();

    static std::vector<Segment> segments;
    static std::function<Clock::time_point()> clockSource;
};

} // namespace CharacterUtils
