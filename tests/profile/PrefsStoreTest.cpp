/*
 * Tests the SQLite preferences store on real files, both directly and through BaseProfile and the
 * global Prefs. Durability is checked by doing the writes in a forked child, killing it, and
 * reopening the file in the parent. Other tests open a second raw SQLite connection to inspect
 * stored types or to hold the write lock. Each test starts from a path whose old files were
 * removed.
 */
#include "foundation/BaseProfile.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Removes the "-wal" and "-shm" companions too, since SQLite could otherwise pair leftovers of an
// earlier run with the new database. Only the base directory is created, so a name with further
// directories in it points to a place that does not exist.
std::string FreshPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(SKYLINE_TEST_TMP) / "profile";
    std::filesystem::create_directories(dir);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(dir / (name + suffix));
    return (dir / name).string();
}

// The SQLite type of a stored value, read through a separate connection.
std::string StoredType(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // A missing key yields no row and so an empty string, which matches no SQLite type name.
    std::string type =
        sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    // The statement must be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return type;
}

// Runs `work` in a child process that reports each finished step (one byte) on a pipe; the parent kills it
// with SIGKILL after `steps` reports and returns.
void RunAndKill(const std::function<void(const std::function<void()>&)>& work, int steps) {
    int fds[2];
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        work([&] {
            char c = 1;
            // Leaving with a normal exit status makes the signal check in the parent fail.
            if (write(fds[1], &c, 1) != 1) _exit(3);
        });
        // The child must not return from here, or it would run the rest of the test as a second
        // process.
        for (;;)
            pause(); // wait for the kill
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // instead of blocking forever.
    close(fds[1]);
    char c;
    for (int i = 0; i < steps; ++i)
        ASSERT_EQ(read(fds[0], &c, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    // Death by SIGKILL proves that no destructor or exit handler of the child ran, so nothing was
    // saved by an orderly close.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

class PrefsFileTest : public ::testing::Test {
protected:
    void TearDown() override { sky::Prefs::Use(nullptr); }
};

} // namespace

TEST_F(PrefsFileTest, KeepsIntegersAsIntegersAndTextsAsTexts) {
    std::string path = FreshPath("kinds.db");
    {
        // The inner scope closes this store, so the checks below read what reached the file.
        sky::SqlitePrefsStore store(path);
        store.Set("PrivacyPolicyAcceptedKey", int64_t{1});
        store.Set("v1_3_A", std::string("{\"$content\":1}"));
        EXPECT_EQ(store.Get("PrivacyPolicyAcceptedKey"), sky::PrefValue(int64_t{1}));
        // Deleting a key that was never stored is accepted silently.
        store.Delete("missing");
        store.Flush();
    }
    EXPECT_EQ(StoredType(path, "PrivacyPolicyAcceptedKey"), "integer");
    EXPECT_EQ(StoredType(path, "v1_3_A"), "text");

    sky::SqlitePrefsStore again(path);
    EXPECT_EQ(again.Get("v1_3_A"), sky::PrefValue(std::string("{\"$content\":1}")));
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"PrivacyPolicyAcceptedKey", "v1_3_A"}));
    again.Delete("v1_3_A");
    EXPECT_FALSE(again.Has("v1_3_A"));
    again.DeleteAll();
    EXPECT_TRUE(again.Keys().empty());
}

TEST_F(PrefsFileTest, RefusesAFileThatIsNoStore) {
    std::string path = FreshPath("garbage.db");
    std::ofstream(path) << std::string(4096, 'x');
    EXPECT_THROW(sky::SqlitePrefsStore{path}, sky::PrefsStoreError);
    // The parent directory does not exist, so SQLite cannot create the file.
    EXPECT_THROW(sky::SqlitePrefsStore{FreshPath("no/such/dir.db")}, sky::PrefsStoreError);
}

TEST_F(PrefsFileTest, AStoreThatReturnedSurvivesSigkill) {
    std::string path = FreshPath("kill.db");
    const int acknowledged = 40;
    RunAndKill(
        [&](const std::function<void()>& done) {
            // Opened inside the child, because an SQLite connection must not be carried across a
            // fork.
            sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
            // The loop has no end, so the kill can land in the middle of a write.
            for (int32_t i = 1;; ++i) {
                BaseProfile::StoreValue(i, "Counter");
                BaseProfile::StoreValue(std::string(200, 'a' + i % 26), "Text");
                done();
            }
        },
        acknowledged);
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
    // "At least", since the child may have stored more rounds between the 40th report and the
    // kill.
    EXPECT_GE(BaseProfile::GetValue<int32_t>("Counter"), acknowledged);
    // The length shows that the text is whole, whichever round it came from.
    EXPECT_EQ(BaseProfile::GetValue<std::string>("Text").size(), 200u);
}

TEST_F(PrefsFileTest, TheNewGameResetIsDurableWhenItReturns) {
    std::string path = FreshPath("reset.db");
    {
        sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
        BaseProfile::StoreValue(true, "SkipTraining");
        BaseProfile::StoreValue(int32_t{3}, "Health");
        BaseProfile::StoreValue(int32_t{8}, "QualityLevel");
        // Closes the parent's connection before the fork.
        sky::Prefs::Use(nullptr);
    }
    RunAndKill(
        [&](const std::function<void()>& done) {
            sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
            BaseProfile::ClearBaseProfileWithoutSystemSettings();
            // Reported straight after the reset returns, with no flush in between, so the reset
            // itself must have reached the file.
            done();
        },
        1);
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
    EXPECT_FALSE(BaseProfile::HasKey("SkipTraining"));
    EXPECT_FALSE(BaseProfile::HasKey("Health"));
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("QualityLevel"), 8);
}

TEST_F(PrefsFileTest, ABatchLandsWholeOrNotAtAll) {
    std::string path = FreshPath("batch.db");
    RunAndKill(
        [&](const std::function<void()>& done) {
            sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
            BaseProfile::StoreValue(int32_t{1}, "Before");
            // Still open when the kill comes, so its destructor never runs and "Inside" must be
            // missing. "Before" was stored outside the batch and must survive.
            sky::Prefs::Batch batch;
            BaseProfile::StoreValue(int32_t{2}, "Inside"); // its flush waits for the batch
            done();
            // Returning would destroy the batch and end it in the normal way.
            for (;;)
                pause();
        },
        1);
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
    EXPECT_TRUE(BaseProfile::HasKey("Before"));
    EXPECT_FALSE(BaseProfile::HasKey("Inside"));
}

namespace {

// A second connection that holds the file's write lock while it lives, as another process would.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. The file must already exist, as the open flags do not create it; check ok() before
    // relying on the lock.
    explicit WriteLockHolder(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rolling back releases the lock and leaves the content as it was.
    ~WriteLockHolder() {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool ok() const { return m_ok; }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(PrefsFileTest, ABusyFileLosesTheWriteWithAnErrorAndTheGameGoesOn) {
    std::string path = FreshPath("busy.db");
    // With no busy wait, a locked file fails the write immediately instead of after a delay.
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path, /*busyWaitMs=*/0));
    BaseProfile::StoreValue(int32_t{1}, "Kept");
    {
        WriteLockHolder other(path);
        ASSERT_TRUE(other.ok());
        sky::LogCapture log;
        EXPECT_NO_THROW(BaseProfile::StoreValue(int32_t{2}, "Kept"));
        EXPECT_NO_THROW(BaseProfile::ClearValue("Kept"));
        EXPECT_NO_THROW(BaseProfile::ClearProfile());
        // One error for each of the three calls: the store, the clear and the whole-profile clear.
        EXPECT_EQ(log.Count(sky::LogLevel::Error), 3);
        EXPECT_TRUE(log.Contains("prefs: the write of 'v1_3_Kept' is not saved: database is locked"));
        // Neither the refused 2 nor the refused deletions may show in later reads; the value is
        // still 1.
        EXPECT_EQ(BaseProfile::GetValue<int32_t>("Kept"), 1);
    }
    // Once the other writer lets go, writes land again.
    BaseProfile::StoreValue(int32_t{3}, "Kept");
    // A new store reads from the file, so the 3 must really have been saved.
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("Kept"), 3);
}

TEST_F(PrefsFileTest, AFileThatCannotBeWrittenIsRefusedAndLeftAsItWas) {
    // A store whose table spans several pages, then one of its pages garbled.
    std::string damaged = FreshPath("damaged.db");
    {
        sky::SqlitePrefsStore store(damaged);
        // 400 values of 100 characters make 40,000 bytes, more than nine blocks of 4096.
        for (int i = 0; i < 400; ++i)
            store.Set("key" + std::to_string(i), std::string(100, 'v'));
        store.Flush();
    }
    {
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // Offset 12304, which is 16 bytes into the fourth 4096-byte block. The start of the file
        // stays intact, so it still looks like a database.
        f.seekp(4096 * 3 + 16);
        f << std::string(512, '\x5a');
    }
    // Taken after the damage, to show that the refused open changes nothing, not even to attempt a
    // repair.
    std::string before = Bytes(damaged);
    try {
        sky::SqlitePrefsStore store(damaged);
        FAIL() << "a damaged file was opened";
    } catch (const sky::PrefsStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Bytes(damaged), before);

    // A file another writer holds past the busy wait is refused too.
    std::string busy = FreshPath("busy-at-start.db");
    // A temporary store creates the file, which the lock holder needs, and closes it again at the
    // end of the statement.
    sky::SqlitePrefsStore(busy).Flush();
    WriteLockHolder other(busy);
    ASSERT_TRUE(other.ok());
    EXPECT_THROW(sky::SqlitePrefsStore(busy, 0), sky::PrefsStoreError);
    EXPECT_THROW(sky::SqlitePrefsStore(""), sky::PrefsStoreError);
}
