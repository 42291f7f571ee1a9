/*
 * Keeps preferences in an SQLite file through five statements prepared once and reused for the
 * store's lifetime. The constructor proves the file readable and writable before it changes
 * anything, then sets up journaling, the table and the statements. The first write after a flush
 * opens a transaction, later writes join it, and Flush commits it. Reads use the same connection,
 * so they see writes that are not committed yet. Each use of a statement binds, steps and then
 * resets it, which leaves it free for the next call.
 */
#include "platform/prefs/SqlitePrefsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

namespace sky {

namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A throw here skips the destructor, but nothing leaks: SQLite leaves the statement null
        // when preparing fails.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw PrefsStoreError(std::string("prefs: cannot prepare statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    // Leaves the statement ready for its next use.
    void Reset() const {
        // Resetting ends the statement's read or write but keeps its bound values, so those are
        // cleared separately.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

struct SqlitePrefsStore::Impl {
    sqlite3* db = nullptr;
    // True from a successful BEGIN until the next Flush; it decides whether a write has to take
    // the lock and whether a flush has anything to commit.
    bool inTransaction = false;
    int busyWaitMs = 0;
    bool waitingCut = false; // a write found the file busy past the wait; later ones do not wait again
    std::unique_ptr<Statement> get, set, del, delAll, keys;

    // Statements first: a connection closes only once they are finalized.
    void Close() {
        // Statements that were never prepared are null here and resetting them does nothing, so
        // this also serves a constructor that failed halfway.
        get.reset();
        set.reset();
        del.reset();
        delAll.reset();
        keys.reset();
        sqlite3_close(db);
        db = nullptr;
    }
    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            // The text is copied before SQLite's buffer is freed.
            std::string msg = err ? err : sqlite3_errmsg(db);
            sqlite3_free(err);
            throw PrefsStoreError("prefs: " + msg);
        }
    }
    // Writes gather in one transaction until the next flush. False (logged) when the write lock cannot be
    // had: while another process holds it past the busy wait, writes are lost, each reported, and later
    // ones try once without waiting until one gets through, so the game does not stall on every write.
    bool BeginWrite(const char* what, const std::string* key) {
        if (inTransaction) return true;
        // IMMEDIATE takes the write lock now instead of at the first changing statement, so a busy
        // file is noticed here, before any statement is bound or run.
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            inTransaction = true;
            // The lock was had again, so the normal wait is restored for the next time the file is
            // busy.
            if (waitingCut) {
                waitingCut = false;
                sqlite3_busy_timeout(db, busyWaitMs);
            }
            return true;
        }
        std::string subject = std::string(what) + (key ? " of '" + *key + "'" : "");
        Log::Error("prefs: the " + subject + " is not saved: " + sqlite3_errmsg(db));
        // The low byte holds the primary result code, so extended forms count as busy too:
        // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
        if ((rc & 0xff) == SQLITE_BUSY && !waitingCut) {
            waitingCut = true;
            sqlite3_busy_timeout(db, 0);
        }
        return false;
    }
    bool Step(const Statement& s, const char* what) {
        int rc = sqlite3_step(s.get());
        bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok) Log::Error(std::string("prefs: ") + what + " failed: " + sqlite3_errmsg(db));
        return ok;
    }
    // Reads every page and takes the write lock once, writing nothing: a file that is damaged, read-only
    // or held by another writer is refused before anything changes it.
    void CheckUsable(const std::string& path) {
        // SQLite may open a write-protected file read-only although read-write was asked for, so a
        // successful open does not prove that writing works.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw PrefsStoreError("prefs: " + path + " cannot be written");
        std::string problem;
        {
            // The check yields the single row "ok" or, limited to one, the first problem found.
            // The enclosing block finalizes the statement, ending its read before the write lock
            // is requested.
            Statement check(db, "PRAGMA quick_check(1)");
            int rc = sqlite3_step(check.get());
            if (rc == SQLITE_ROW) {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                problem = text ? text : "";
                if (problem == "ok") problem.clear();
            } else {
                throw PrefsStoreError("prefs: " + path + " cannot be read: " + sqlite3_errmsg(db));
            }
        }
        if (!problem.empty()) throw PrefsStoreError("prefs: " + path + " is damaged: " + problem);
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw PrefsStoreError("prefs: " + path + " cannot be written: " + sqlite3_errmsg(db));
        // Only the lock was being tested; rolling back releases it for other processes.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

SqlitePrefsStore::SqlitePrefsStore(const std::string& path, int busyWaitMs)
    : m_impl(std::make_unique<Impl>()), m_path(path) {
    auto& d = *m_impl;
    if (path.empty()) throw PrefsStoreError("prefs: no file is named");
    // NOMUTEX leaves out the connection's own locking, so two threads must not use one store at
    // the same time.
    if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still returns a handle, which carries the message and must be
        // closed; it is null only when memory for it could not be had.
        std::string msg = d.db ? sqlite3_errmsg(d.db) : "out of memory";
        sqlite3_close(d.db);
        throw PrefsStoreError("prefs: cannot open " + path + ": " + msg);
    }
    try {
        d.busyWaitMs = busyWaitMs;
        // Set before the check, so that its attempt at the write lock waits as well.
        sqlite3_busy_timeout(d.db, busyWaitMs);
        d.CheckUsable(path);
        // Switching to the write-ahead log can modify the file, so it has to follow CheckUsable.
        d.Exec("PRAGMA journal_mode=WAL");
        // FULL syncs the log at every commit: a returned flush is on the disk, not only in the page cache.
        d.Exec("PRAGMA synchronous=FULL");
        // The value column has no declared type, so SQLite converts nothing on storing: the text
        // "5" stays a text and the integer 5 an integer, which Get relies on to tell them apart.
        d.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
        // Preparing looks the table up, so the statements can only be made once it exists.
        d.get = std::make_unique<Statement>(d.db, "SELECT value FROM prefs WHERE key = ?1");
        d.set = std::make_unique<Statement>(
            d.db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
        d.del = std::make_unique<Statement>(d.db, "DELETE FROM prefs WHERE key = ?1");
        d.delAll = std::make_unique<Statement>(d.db, "DELETE FROM prefs");
        d.keys = std::make_unique<Statement>(d.db, "SELECT key FROM prefs ORDER BY key");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        d.Close();
        throw;
    }
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // Closing with a transaction still open would roll it back, so the gathered writes are
    // committed first.
    Flush();
    m_impl->Close();
}

std::optional<PrefValue> SqlitePrefsStore::Get(const std::string& key) const {
    auto& s = *m_impl->get;
    // The length is passed explicitly, so a key is not cut at an embedded zero byte; TRANSIENT
    // makes SQLite take its own copy.
    sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<PrefValue> out;
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("prefs: the read of '" + key + "' failed: " + sqlite3_errmsg(m_impl->db));
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(s.get(), 0) == SQLITE_INTEGER) {
            out = static_cast<int64_t>(sqlite3_column_int64(s.get(), 0));
        } else {
            // The text is fetched before its length: fetching may convert the value, and the byte
            // count has to describe the converted form.
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            int n = sqlite3_column_bytes(s.get(), 0);
            out = std::string(text ? text : "", static_cast<size_t>(n));
        }
    }
    // Without this, a statement stopped on its row would keep its read open, and binding the next
    // key would be refused.
    s.Reset();
    return out;
}

void SqlitePrefsStore::Set(const std::string& key, const PrefValue& value) {
    auto& d = *m_impl;
    if (!d.BeginWrite("write", &key)) return;
    auto& s = *d.set;
    sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // An integer is bound as one, since Get picks the variant's type from the stored type.
    if (auto* i = std::get_if<int64_t>(&value))
        sqlite3_bind_int64(s.get(), 2, *i);
    else {
        auto& text = std::get<std::string>(value);
        sqlite3_bind_text(s.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    d.Step(s, "write");
    s.Reset();
}

bool SqlitePrefsStore::Has(const std::string& key) const {
    return Get(key).has_value();
}

void SqlitePrefsStore::Delete(const std::string& key) {
    auto& d = *m_impl;
    if (!d.BeginWrite("deletion", &key)) return;
    auto& s = *d.del;
    sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    d.Step(s, "delete");
    s.Reset();
}

void SqlitePrefsStore::DeleteAll() {
    auto& d = *m_impl;
    if (!d.BeginWrite("deletion of every key", nullptr)) return;
    d.Step(*d.delAll, "delete all");
    d.delAll->Reset();
}

void SqlitePrefsStore::Flush() {
    auto& d = *m_impl;
    if (!d.inTransaction) return;
    // Cleared before the commit, so that whatever its outcome the next write begins a new
    // transaction.
    d.inTransaction = false;
    try {
        d.Exec("COMMIT");
    } catch (const PrefsStoreError& e) {
        Log::Error(e.what());
        // A failed commit can leave the transaction open, and the next BEGIN would then fail.
        // Rolling back ends it, at the cost of all writes since the last flush.
        sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    std::vector<std::string> out;
    auto& s = *m_impl->keys;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    s.Reset();
    return out;
}

} // namespace sky
