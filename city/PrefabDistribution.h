#pragma once
// A weighted list of object templates with a weighted draw: who walks a sector's sidewalks, which driver
// sits in a traffic car.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class PrefabDistribution {
public:
    struct Chance {
        std::string Prefab;   // template name
        float Percent = 0.0f; // weight; the weights add up to 100 only once normalised
    };

    std::vector<Chance> Chances;

    // One weighted draw; null when there is nothing to draw from.
    const std::string* GetRandomPrefab() const;
    // Scales the weights to add up to 100, each rounded to two decimals (ties to even). Weights that add
    // up to 0 stay as they are.
    PrefabDistribution& Normalize();
    // The normalised sum of the inputs, chances of one template merged; the inputs are left alone.
    static std::shared_ptr<PrefabDistribution>
    AverageDistribution(const std::vector<const PrefabDistribution*>& distributions);
    // The inverse-distance blend of (distribution, distance) entries, in their order.
    using Distances = std::vector<std::pair<const PrefabDistribution*, float>>;
    static std::shared_ptr<PrefabDistribution> AverageDistanceDistribution(const Distances& distances);
    // One "weight% - template" line per chance.
    std::string GetStatusForLog() const;
};
