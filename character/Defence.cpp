/*
 * Stores a multiplier per damage kind in a short list searched linearly. Set, Add, Sub and the
 * operators build on SetValue, which clamps to the target's limits, so limits are updated before
 * values are written.
 */
#include "character/Defence.h"

#include <algorithm>

void Defence::Init(int capacity) {
    defencePrimitives.reserve(static_cast<size_t>(std::max(0, capacity)));
}

float Defence::GetValue(DamageType type) const {
    // Searching backwards makes the last duplicate win, the same choice MergeDuplicates makes.
    // SetValue writes the first match, so the two agree only after merging.
    for (auto it = defencePrimitives.rbegin(); it != defencePrimitives.rend(); ++it)
        if (it->DamageType == type) return it->DefenceMultiplier;
    return 0.0f;
}

void Defence::SetValue(DamageType type, float defValue) {
    float v = defValue < MinLimit ? MinLimit : (defValue > MaxLimit ? MaxLimit : defValue);
    for (auto& p : defencePrimitives) {
        if (p.DamageType == type) {
            p.DefenceMultiplier = v;
            return;
        }
    }
    defencePrimitives.emplace_back(type, v);
}

// Kinds that only this table has keep their values; this is an overwrite, not a full copy.
void Defence::Set(const Defence& other) {
    MinLimit = other.MinLimit;
    MaxLimit = other.MaxLimit;
    for (auto& p : other.defencePrimitives)
        SetValue(p.DamageType, p.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
    // Two 0 to 1 ranges become 0 to 2, so 0.7 plus 0.6 is kept as 1.3 instead of being cut to 1.
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (auto& p : other.defencePrimitives)
        SetValue(p.DamageType, GetValue(p.DamageType) + p.DefenceMultiplier);
}

void Defence::Sub(const Defence& other) {
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (auto& p : other.defencePrimitives)
        SetValue(p.DamageType, GetValue(p.DamageType) - p.DefenceMultiplier);
}

void Defence::MergeDuplicates() {
    std::vector<DefencePrimitive> merged;
    for (auto& p : defencePrimitives) {
        auto it = std::find_if(merged.begin(), merged.end(),
                               [&](const DefencePrimitive& m) { return m.DamageType == p.DamageType; });
        if (it == merged.end())
            merged.push_back(p);
        else
            it->DefenceMultiplier = p.DefenceMultiplier;
    }
    defencePrimitives = std::move(merged);
}

Defence operator+(const Defence& a, const Defence& b) {
    Defence r;
    r.Set(a);
    r.Add(b);
    return r;
}

Defence operator-(const Defence& a, const Defence& b) {
    Defence r;
    r.Set(a);
    r.Sub(b);
    return r;
}

Defence operator*(const Defence& d, float k) {
    Defence r;
    r.Set(d);
    // Each kind already has its entry, so SetValue does not append and the loop's references stay
    // valid. With a limit of 1, 0.6 times 2 ends as 1.
    for (auto& p : r.defencePrimitives)
        r.SetValue(p.DamageType, p.DefenceMultiplier * k);
    return r;
}
