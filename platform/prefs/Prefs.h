#pragma once
// The key-value preferences store: integers and texts by key. `Prefs` is the facade the game uses; the app
// picks the backing store (an SQLite file, or memory for tests).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sky {

using PrefValue = std::variant<int64_t, std::string>;

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;
    virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const PrefValue& value) = 0;
    virtual bool Has(const std::string& key) const = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every earlier write durable.
    virtual void Flush() = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

class MemoryPrefsStore final : public IPrefsStore {
public:
    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override { ++m_flushes; }
    std::vector<std::string> Keys() const override;
    int flushCount() const { return m_flushes; }

private:
    std::vector<std::pair<std::string, PrefValue>> m_entries;
    int m_flushes = 0;
};

// Static facade over the store in use. Without a store chosen, a memory store is made on first use.
class Prefs {
public:
    // Takes over `store`; the previous one is flushed and closed.
    static void Use(std::unique_ptr<IPrefsStore> store);
    static IPrefsStore& Store();

    // A text entry; `fallback` when absent or an integer is stored.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    // An integer entry; `fallback` when absent or a text is stored.
    static int64_t GetInt(const std::string& key, int64_t fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int64_t value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Inside a batch the flush waits for the batch's end, so the whole batch lands at once.
    static void Flush();

    // Groups writes so that they reach the store together (all or none after a crash).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

} // namespace sky
