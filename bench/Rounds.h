#pragma once
// Two ways of doing the same work compared on a shared, noisy machine: they run in alternating rounds
// (A then B, then B then A, ...), so that a burst of other work slows both sides of a round alike, and the
// median of the rounds' ratios is what counts.

#include <algorithm>
#include <ctime>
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

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds of this thread's processor time `fn` takes: time spent switched out for other programs on the
// machine does not count.
template <class Fn> double Seconds(Fn&& fn) {
    const double start = ThreadSeconds();
    fn();
    return ThreadSeconds() - start;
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
