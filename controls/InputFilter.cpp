/*
 * Averages a fixed-length history, shifting the samples and adding up the weights in one pass.
 */
#include "controls/InputFilter.h"

#include <stdexcept>
#include <string>

template <class V>
SampleFilter<V>::SampleFilter(int numSamples, float weightCoef)
    : weightCoef(weightCoef), numSamples(numSamples) {
    // With one sample the averaging loop would not run, and the sum would be divided by a weight
    // of 0.
    if (numSamples < 2)
        throw std::invalid_argument("A filter needs at least 2 samples, got " + std::to_string(numSamples));
    samples.assign(static_cast<size_t>(numSamples), V(0.0f));
}

template <class V> void SampleFilter<V>::AddSample(const V& sample) {
    V shifted = samples[0];
    samples[0] = sample;
    V sum(0.0f);
    float weight = 1.0f, weightSum = 0.0f;
    // With 3 samples, a coefficient of 0.5 and a history starting 4, 2, adding 8 leaves 8, 4, 2
    // and gives (8 + 4 * 0.5) / 1.5, about 6.67.
    for (int i = 0; i + 1 < numSamples; ++i) {
        std::swap(shifted, samples[i + 1]);
        sum += samples[i] * weight;
        weightSum += weight;
        weight *= weightCoef;
    }
    // A zero coefficient still leaves the newest sample's weight of 1, so the sum of weights is never 0.
    value = sum / weightSum;
}

template <class V> void SampleFilter<V>::Fill(const V& v) {
    for (auto& s : samples)
        s = v;
}

// The member definitions are in this source file, so another vector type needs its own
// instantiation here to link.
template class SampleFilter<sky::Vector2>;
template class SampleFilter<sky::Vector3>;
