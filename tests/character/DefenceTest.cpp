/*
 * Covers a table of defence values keyed by damage kind: clamped reads and writes, filling one
 * table from another, the arithmetic operators and the merging of duplicates. Each table carries
 * its own limits, and most checks are about whose limits apply to a result.
 */
#include "character/Defence.h"

#include <gtest/gtest.h>

namespace {

// Fills the list directly instead of through SetValue, so a kind can be entered twice.
Defence Table(std::initializer_list<Defence::DefencePrimitive> entries, float min = 0, float max = 1) {
    Defence d;
    d.MinLimit = min;
    d.MaxLimit = max;
    d.defencePrimitives = entries;
    return d;
}

TEST(DefenceTest, SetValueClampsToTheLimitsAndMissingKindsReadZero) {
    Defence d;
    EXPECT_EQ(d.GetValue(DamageType::Bullet), 0.0f);
    d.SetValue(DamageType::Bullet, 1.5f);
    EXPECT_EQ(d.GetValue(DamageType::Bullet), 1.0f);
    d.SetValue(DamageType::Bullet, -0.2f);
    EXPECT_EQ(d.GetValue(DamageType::Bullet), 0.0f);
    EXPECT_EQ(d.defencePrimitives.size(), 1u);
}

TEST(DefenceTest, SetKeepsOwnEntriesAndClampsCopiedOnesToTheSourceRange) {
    Defence target = Table({{DamageType::Bullet, 0.8f}});
    Defence source = Table({{DamageType::Energy, 0.9f}}, 0.0f, 0.5f);
    // 0.9 is cut to 0.5 by the limits of the source, although the target would allow up to 1.
    target.Set(source);
    EXPECT_FLOAT_EQ(target.GetValue(DamageType::Bullet), 0.8f);
    EXPECT_FLOAT_EQ(target.GetValue(DamageType::Energy), 0.5f);
}

TEST(DefenceTest, OperatorsSumLimitsAndLeaveOperandsAlone) {
    Defence a = Table({{DamageType::Bullet, 0.6f}});
    Defence b = Table({{DamageType::Bullet, 0.7f}, {DamageType::Water, 0.4f}});
    // The limits are added too, 1 + 1 = 2, which leaves room for 0.6 + 0.7 = 1.3.
    Defence sum = a + b;
    EXPECT_FLOAT_EQ(sum.MaxLimit, 2.0f);
    EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Bullet), 1.3f); // a sum may pass 1
    EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Water), 0.4f);
    // A difference still adds the maximums, while 0.6 - 0.7 = -0.1 is raised to the minimum of 0.
    Defence diff = a - b;
    EXPECT_FLOAT_EQ(diff.MinLimit, 0.0f);
    EXPECT_FLOAT_EQ(diff.MaxLimit, 2.0f);
    EXPECT_FLOAT_EQ(diff.GetValue(DamageType::Bullet), 0.0f); // clamped from below
    // 0.7 * 2 = 1.4 is capped at 1, and 0.4 * 2 = 0.8 fits.
    Defence scaled = b * 2.0f;
    EXPECT_FLOAT_EQ(scaled.GetValue(DamageType::Bullet), 1.0f); // limits stay those of b
    EXPECT_FLOAT_EQ(scaled.GetValue(DamageType::Water), 0.8f);
    EXPECT_FLOAT_EQ(a.GetValue(DamageType::Bullet), 0.6f);
    EXPECT_FLOAT_EQ(a.MaxLimit, 1.0f);
}

TEST(DefenceTest, DuplicateEntriesMergeToOneWithTheLastValue) {
    Defence d = Table({{DamageType::Bullet, 0.2f}, {DamageType::Water, 0.1f}, {DamageType::Bullet, 0.7f}});
    d.MergeDuplicates();
    ASSERT_EQ(d.defencePrimitives.size(), 2u);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.7f);
    d.SetValue(DamageType::Bullet, 0.3f); // reads and writes now agree
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.3f);
}

} // namespace
