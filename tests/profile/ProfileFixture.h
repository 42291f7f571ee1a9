/*
 * Swaps a new store in before a test and out after it, while Text and Put reach its raw strings
 * under the prefix BaseProfile adds, bypassing the serializer.
 */
#pragma once
// Each profile test runs on a fresh in-memory preferences store.

#include "foundation/BaseProfile.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<sky::MemoryPrefsStore>();
        // A borrowed pointer: ownership moves to Prefs on the next line, so it is valid only until
        // the store is replaced or TearDown runs.
        store = s.get();
        sky::Prefs::Use(std::move(s));
    }
    void TearDown() override { sky::Prefs::Use(nullptr); }

    static std::string Text(const std::string& key) {
        return sky::Prefs::GetString(BaseProfile::Prefixed(key));
    }
    static void Put(const std::string& key, const std::string& text) {
        sky::Prefs::SetString(BaseProfile::Prefixed(key), text);
    }

    sky::MemoryPrefsStore* store = nullptr;
};
