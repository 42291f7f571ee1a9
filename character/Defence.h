#pragma once
// Damage kinds and the per-kind reduction table every damageable entity carries.

#include "platform/core/EnumNames.h"

#include <vector>

enum class DamageType : int {
    Instant = 0,
    MeleeHit = 1,
    Bullet = 2,
    Explosion = 3,
    Water = 4,
    Collision = 5,
    Energy = 6
};

template <> struct sky::EnumMembers<DamageType> {
    using E = DamageType;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Instant, "Instant"},     {E::MeleeHit, "MeleeHit"}, {E::Bullet, "Bullet"},
        {E::Explosion, "Explosion"}, {E::Water, "Water"},       {E::Collision, "Collision"},
        {E::Energy, "Energy"},
    };
};

class Defence {
public:
    struct DefencePrimitive {
        ::DamageType DamageType = ::DamageType::Instant;
        float DefenceMultiplier = 0.0f;
        DefencePrimitive() = default;
        DefencePrimitive(::DamageType damageType, float mult)
            : DamageType(damageType), DefenceMultiplier(mult) {}
    };

    std::vector<DefencePrimitive> defencePrimitives;
    float MinLimit = 0.0f;
    float MaxLimit = 1.0f;

    void Init(int capacity);
    // Fraction of damage of that kind absorbed; 0 without an entry.
    float GetValue(DamageType type) const;
    // Clamps to [MinLimit, MaxLimit] and writes the entry of that kind (appending one when missing).
    void SetValue(DamageType type, float defValue);
    void Set(const Defence& additionalDefence);
    void Add(const Defence& additionalDefence);
    // Limits are summed as in Add; values are subtracted.
    void Sub(const Defence& additionalDefence);
    // Authored tables may list a kind twice; keep one entry per kind with the last one's value.
    void MergeDuplicates();

    friend Defence operator+(const Defence& a, const Defence& b);
    friend Defence operator-(const Defence& a, const Defence& b);
    friend Defence operator*(const Defence& d, float k);
};
