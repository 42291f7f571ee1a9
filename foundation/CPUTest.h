#pragma once
// The benchmark's processor test: every physics step runs a text-processing workload on the main thread
// (and hands the heavy replacements to worker tasks nobody waits for), timing only the main-thread part.
// A mean step time of 0 ms scores 100, 50 ms scores 0.

#include "foundation/PerformanceTest.h"

#include <functional>
#include <string>
#include <vector>

// The nine search patterns of the workload.
class Variants {
public:
    // A new list each call.
    static std::vector<std::string> variantsCopy();
};

class CPUTest : public PerformanceTest {
public:
    static constexpr float point = 0.27f;       // share of `count` run per physics step
    static constexpr double MaxLeadTime = 50.0; // ms: the mean step time that scores 0

    float count = 100.0f;
    std::vector<double> results; // ms per measured step
    double absLeadTime = 0.0;    // their mean
    double time = 0.0;           // the step's start, ms
    float timer = 0.0f;
    bool isInit = false;

    // The workload's text. Empty unless something is put in place: the test never reads the process's
    // own standard input, which could block or belong to someone else.
    std::function<std::string()> InputSource;
    // Milliseconds of a monotonic clock; tests put their own in place.
    std::function<double()> Clock;

    void Init() override;
    void EndTesting() override;
    void FixedUpdate() override;

    // Consecutive pieces, as many as the device has processors; the last takes the rest.
    static std::vector<std::string> Chunks(const std::string& text);
    // Matches of each of the nine patterns in `piece`, in pattern order.
    static std::vector<int> CountRegexes(const std::string& piece);
    // The replacements a worker task runs over its own copy; the length of the outcome.
    static size_t ReplaceAll(std::string text);

private:
    double Now() const;
    void RunWorkload();
};
