#pragma once
// Weighted moving averages of the newest samples: the newest counts most (weights 1, c, c², ...). The
// oldest slot only holds the sample last shifted out, so numSamples − 1 samples make the value.

#include "platform/core/Math.h"

#include <vector>

template <class V> class SampleFilter {
public:
    V value{0.0f};
    std::vector<V> samples; // newest first
    float weightCoef;
    int numSamples;

    // Throws std::invalid_argument for fewer than 2 samples.
    SampleFilter(int numSamples, float weightCoef);

    void AddSample(const V& sample);
    const V& GetValue() const { return value; }
    const std::vector<V>& GetSamples() const { return samples; }

protected:
    void Fill(const V& v);
};

// Smooths 2D input (the move stick). Reset refills the history and keeps the current value.
class InputFilter : public SampleFilter<sky::Vector2> {
public:
    using SampleFilter::SampleFilter;
    void Reset(const sky::Vector2& v) { Fill(v); }
};

// Smooths positions. Reset refills the history and takes the value at once.
class PositionFilter : public SampleFilter<sky::Vector3> {
public:
    using SampleFilter::SampleFilter;
    void Reset(const sky::Vector3& v) {
        Fill(v);
        AddSample(v);
    }
};

extern template class SampleFilter<sky::Vector2>;
extern template class SampleFilter<sky::Vector3>;
