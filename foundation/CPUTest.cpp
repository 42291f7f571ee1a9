/*
 * Times a regex workload on each physics step and turns the mean duration into a score. Init arms
 * a countdown; FixedUpdate then brackets RunWorkload with two clock readings, updates the mean,
 * and calls EndTesting once the countdown runs out. The replacement passes go to the task pool and
 * are not awaited, so they affect the score only by competing with the main thread.
 */
#include "foundation/CPUTest.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <regex>

std::vector<std::string> Variants::variantsCopy() {
    return {"agggtaaa|tttaccct",         "[cgt]gggtaaa|tttaccc[acg]", "a[act]ggtaaa|tttacc[agt]t",
            "ag[act]gtaaa|tttac[agt]ct", "agg[act]taaa|ttta[agt]cct", "aggg[acg]aaa|ttt[cgt]ccct",
            "agggt[cgt]aa|tt[acg]accct", "agggta[cgt]a|t[acg]taccct", "agggtaa[cgt]|[acg]ttaccct"};
}

void CPUTest::Init() {
    timer = DetectingTime;
    absLeadTime = 0.0;
    isInit = true;
}

void CPUTest::EndTesting() {
    // The score is linear and not clamped: a mean of 12.5 ms gives 75, and 75 ms gives -50.
    Result = static_cast<float>(100.0 * (1.0 - absLeadTime / MaxLeadTime));
    sky::Log::Info(fmt::format("{}", Result));
    CallEndTestingEvent(Result, this);
}

void CPUTest::FixedUpdate() {
    if (!isInit || IsEnd) return;
    time = Now();
    RunWorkload();
    results.push_back(Now() - time);
    // The new sample is appended first, so the divisor is at least 1.
    absLeadTime = std::accumulate(results.begin(), results.end(), 0.0) / static_cast<double>(results.size());
    // The countdown runs in fixed-step time, so a slow device still measures the same number of
    // steps.
    timer -= sky::Time::fixedDeltaTime();
    if (timer <= 0.0f) {
        // Cleared before EndTesting so that later physics steps return at the guard and the result
        // is announced once.
        isInit = false;
        EndTesting();
    }
}

void CPUTest::RunWorkload() {
    // Header lines and every line break.
    static const std::regex headers(">.*\n|\n");
    // The product is truncated: with count at 100 and point at 0.27 this makes 27 passes per step.
    const int iterations = static_cast<int>(count * point);
    for (int i = 0; i < iterations; ++i) {
        std::string text = InputSource ? InputSource() : std::string();
        text = std::regex_replace(text, headers, "");
        sky::TaskPool::Run([text = std::move(text)] { ReplaceAll(text); });
        [[maybe_unused]] auto patterns = Variants::variantsCopy();
    }
}

size_t CPUTest::ReplaceAll(std::string text) {
    if (text.empty()) return 0;
    // Built per task: a task may outlive the test, so it shares nothing with it.
    const std::pair<std::regex, const char*> steps[] = {{std::regex("tHa[Nt]"), "<4>"},
                                                        {std::regex("aND|caN|Ha[DS]|WaS"), "<3>"},
                                                        {std::regex("a[NSt]|BY"), "<2>"},
                                                        {std::regex("<[^>]*>"), "|"},
                                                        {std::regex("\\|[^|][^|]*\\|"), "-"}};
    // Order matters, because the fourth step consumes the tags the first three insert and the
    // fifth needs the bars from the fourth. For example "tHaNcctHaN" becomes "<4>cc<4>", then
    // "|cc|", then "-", so the returned length is 1.
    for (auto& [pattern, replacement] : steps)
        text = std::regex_replace(text, pattern, replacement);
    return text.size();
}

std::vector<std::string> CPUTest::Chunks(const std::string& text) {
    const size_t pieces = static_cast<size_t>(std::max(1, sky::DeviceInfo::processorCount()));
    // Integer division leaves the remainder to the last piece: 10 characters on 4 processors split
    // into 2, 2, 2 and 4. With fewer characters than processors, the last piece holds the whole
    // text and the others are empty.
    const size_t length = text.size() / pieces;
    std::vector<std::string> out;
    out.reserve(pieces);
    for (size_t i = 0; i < pieces; ++i)
        out.push_back(i + 1 < pieces ? text.substr(i * length, length) : text.substr(i * length));
    return out;
}

std::vector<int> CPUTest::CountRegexes(const std::string& piece) {
    std::vector<int> counts;
    for (const std::string& variant : Variants::variantsCopy()) {
        const std::regex pattern(variant);
        // The iterator walks non-overlapping, case-sensitive matches, and its distance to the end
        // iterator is their number.
        counts.push_back(static_cast<int>(std::distance(
            std::sregex_iterator(piece.begin(), piece.end(), pattern), std::sregex_iterator())));
    }
    return counts;
}

double CPUTest::Now() const {
    if (Clock) return Clock();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
