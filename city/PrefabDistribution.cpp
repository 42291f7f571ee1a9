/*
 * Draws templates by weight and blends several weighted lists into one. Drawing works on raw
 * weights of whatever total, while the blends scale theirs to percentages. The distance blend
 * weights private copies of its inputs and hands them to AverageDistribution, which merges equal
 * templates and normalises the sum.
 */
#include "city/PrefabDistribution.h"

#include "platform/core/Random.h"

#include <cmath>
#include <fmt/format.h>

namespace {

float Total(const std::vector<PrefabDistribution::Chance>& chances) {
    float total = 0.0f;
    for (const auto& c : chances)
        total += c.Percent;
    return total;
}

} // namespace

const std::string* PrefabDistribution::GetRandomPrefab() const {
    if (Chances.empty()) return nullptr;
    const float r = sky::Random::Range(0.0f, Total(Chances));
    float c = 0.0f;
    for (const Chance& chance : Chances) {
        // Walks the running sum: with weights 1 and 3, r = 0.5 picks the first and r = 2 the
        // second, as 2 < 1 + 3. A weight of 0 is never picked here.
        if (r < c + chance.Percent) return &chance.Prefab;
        c += chance.Percent;
    }
    // Reached when r is not below the final sum, as when all weights are 0; the last template is
    // then drawn.
    return &Chances.back().Prefab;
}

PrefabDistribution& PrefabDistribution::Normalize() {
    const float total = Total(Chances);
    if (total == 0.0f) return *this; // nothing to scale by: all weights stay 0 rather than becoming NaN
    // Rounding each weight alone can miss 100 slightly: three equal weights become 33.33 each,
    // 99.99 together.
    for (Chance& chance : Chances)
        chance.Percent = std::nearbyint(100.0f / total * chance.Percent * 100.0f) / 100.0f;
    return *this;
}

std::shared_ptr<PrefabDistribution>
PrefabDistribution::AverageDistribution(const std::vector<const PrefabDistribution*>& distributions) {
    auto result = std::make_shared<PrefabDistribution>();
    for (const PrefabDistribution* d : distributions) {
        if (!d) continue;
        for (const Chance& chance : d->Chances) {
            Chance* same = nullptr;
            for (Chance& held : result->Chances)
                if (!same && held.Prefab == chance.Prefab) same = &held;
            if (same)
                same->Percent += chance.Percent;
            else
                result->Chances.push_back(chance);
        }
    }
    result->Normalize();
    return result;
}

std::shared_ptr<PrefabDistribution>
PrefabDistribution::AverageDistanceDistribution(const Distances& distances) {
    float inverseSum = 0.0f;
    // Distances must be above 0. For 10 and 30 the inverses 0.1 and 0.0333 add up to 0.1333,
    // giving shares of 0.75 and 0.25.
    for (const auto& [d, distance] : distances)
        inverseSum += 1.0f / distance;
    std::vector<PrefabDistribution> copies;
    copies.reserve(distances.size());
    for (const auto& [d, distance] : distances) {
        PrefabDistribution copy;
        if (d) copy.Chances = d->Chances;
        // Brings each list to the same total first, so that only distance decides its influence
        // and not the size of its raw weights.
        copy.Normalize();
        for (Chance& chance : copy.Chances) {
            chance.Percent *= (1.0f / distance) * (1.0f / inverseSum);
            // The entry stays in the list with weight 0, and the final normalisation spreads the
            // dropped share over the others.
            if (chance.Percent < 0.1f) chance.Percent = 0.0f;
        }
        copies.push_back(std::move(copy));
    }
    std::vector<const PrefabDistribution*> parts;
    parts.reserve(copies.size());
    for (const PrefabDistribution& copy : copies)
        parts.push_back(&copy);
    auto result = AverageDistribution(parts);
    result->Normalize();
    return result;
}

std::string PrefabDistribution::GetStatusForLog() const {
    std::string text;
    for (const Chance& chance : Chances)
        text += fmt::format("{0}% - {1}\n", chance.Percent, chance.Prefab);
    return text;
}
