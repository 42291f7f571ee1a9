#pragma once
// Two ways of doing the same work compared on a shared, noisy machine: they run in alternating rounds
// (A then B, then B then A, ...), so that a burst of other work slows both sides of a round alike, and the
// median of the rounds' ratios is what counts.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

struct RoundsResult {
    double ratio = 0;    // median over the rounds of B's time over A's
    double secondsA = 0; // median time of one batch of A
    double secondsB = 0;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Seconds `fn` takes.
template <class Fn> double Seconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `batchA` and `batchB` run one batch each and return the seconds it took (a side that needs set-up
// times only its work).
template <class A, class B> RoundsResult AlternatingRounds(int rounds, A&& batchA, B&& batchB) {
    std::vector<double> a, b, ratios;
    for (int round = 0; round < rounds; ++round) {
        double ta = 0, tb = 0;
        if (round % 2 == 0) {
            ta = batchA();
            tb = batchB();
        } else {
            tb = batchB();
            ta = batchA();
        }
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(ta > 0 ? tb / ta : 0);
    }
    return {Median(ratios), Median(a), Median(b)};
}

} // namespace bench
