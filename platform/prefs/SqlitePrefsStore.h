#pragma once
// Preferences in one SQLite file: table prefs(key TEXT PRIMARY KEY, value), integers as SQLite integers and
// texts as SQLite text. Writes go into an open transaction that a flush commits; the journal is a
// write-ahead log synced at every commit, so a flushed write survives the process being killed.

#include "platform/prefs/Prefs.h"

#include <stdexcept>

namespace sky {

class PrefsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqlitePrefsStore final : public IPrefsStore {
public:
    // How long a write waits for another process that holds the file's write lock.
    static constexpr int kBusyWaitMs = 2000;

    // Opens or creates the file; throws PrefsStoreError, leaving the file as it was, when it cannot be
    // read and written (damaged, read-only, or held by another writer past the busy wait). Later writes
    // never throw: one that fails (the file stayed busy past the wait, a disk error) is logged and lost.
    explicit SqlitePrefsStore(const std::string& path, int busyWaitMs = kBusyWaitMs);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override;
    std::vector<std::string> Keys() const override;
    const std::string& path() const { return m_path; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
};

} // namespace sky
