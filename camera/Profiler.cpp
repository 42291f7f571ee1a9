/*
 * Keeps one process-wide list of segments, searched by key, in which Start and Stop add up elapsed
 * time and GetResults prints it. The times come from Now, so a replaced clock affects them all.
 */
#include "camera/Profiler.h"

#include <algorithm>

namespace CharacterUtils {

std::vector<Profiler::Segment> Profiler::segments;
std::function<Profiler::Clock::time_point()> Profiler::clockSource;

Profiler::Clock::time_point Profiler::Now() {
    return clockSource ? clockSource() : Clock::now();
}

// The reference holds until the list next grows or is cleared.
Profiler::Segment& Profiler::Find(const std::string& key) {
    auto it = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.key == key; });
    if (it != segments.end()) return *it;
    Segment fresh;
    fresh.key = key;
    segments.push_back(std::move(fresh));
    return segments.back();
}

void Profiler::Start(const std::string& key) {
    Segment& segment = Find(key);
    // A second Start keeps the first start time, so nested calls are not counted twice.
    if (segment.running) return;
    segment.started = Now();
    segment.running = true;
}

void Profiler::Stop(const std::string& key) {
    // Searches without Find, which would add an empty segment for an unknown key.
    auto it = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.key == key; });
    if (it == segments.end() || !it->running) return;
    it->total += Now() - it->started;
    it->running = false;
}

std::string Profiler::GetResults() {
    using namespace std::chrono;
    std::string out;
    for (const Segment& s : segments) {
        // A running segment reports its time so far.
        Clock::duration total = s.total + (s.running ? Now() - s.started : Clock::duration{0});
        if (!out.empty()) out += '\n';
        // Both units are cut off, not rounded: 1500 microseconds print as 1 [ms] | 1500 [us].
        out += s.key + " " + std::to_string(duration_cast<milliseconds>(total).count()) + " [ms] | " +
               std::to_string(duration_cast<microseconds>(total).count()) + " [us]";
    }
    return out;
}

void Profiler::Reset() {
    segments.clear();
}

void Profiler::SetClockSource(std::function<Clock::time_point()> source) {
    // Change the source while no segment runs, or a start time from one clock is subtracted from
    // another's.
    clockSource = std::move(source);
}

} // namespace CharacterUtils
