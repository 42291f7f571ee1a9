/*
 * Routes the static preference calls to one process-wide backing store, and implements the memory
 * store that serves when none was chosen. Reads and writes go through Store(), which creates that
 * memory store on demand, so no set-up call has to come first. Flushes pass a batch counter: while
 * a batch is open they are held back, and the end of the outermost batch flushes the store. The
 * store pointer and the counter are shared without a lock, so calls must not overlap between
 * threads.
 */
#include "platform/prefs/Prefs.h"

#include <algorithm>

namespace sky {

namespace {

std::unique_ptr<IPrefsStore>& CurrentStore() {
    static std::unique_ptr<IPrefsStore> store;
    return store;
}

// Counts nested batches: with two open, the inner end takes it from 2 to 1 and flushes nothing,
// the outer end reaches 0 and flushes.
int g_batchDepth = 0;
bool g_flushPending = false;

} // namespace

std::optional<PrefValue> MemoryPrefsStore::Get(const std::string& key) const {
    for (auto& [k, v] : m_entries)
        if (k == key) return v;
    return std::nullopt;
}

void MemoryPrefsStore::Set(const std::string& key, const PrefValue& value) {
    for (auto& [k, v] : m_entries)
        if (k == key) {
            v = value;
            return;
        }
    m_entries.emplace_back(key, value);
}

bool MemoryPrefsStore::Has(const std::string& key) const {
    return Get(key).has_value();
}

void MemoryPrefsStore::Delete(const std::string& key) {
    std::erase_if(m_entries, [&](auto& e) { return e.first == key; });
}

void MemoryPrefsStore::DeleteAll() {
    m_entries.clear();
}

std::vector<std::string> MemoryPrefsStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& e : m_entries)
        keys.push_back(e.first);
    // Entries lie in insertion order; sorting gives callers the same key order as the SQLite
    // store's ORDER BY.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void Prefs::Use(std::unique_ptr<IPrefsStore> store) {
    auto& current = CurrentStore();
    // The old store must be flushed here, because the assignment below destroys it.
    if (current) current->Flush();
    current = std::move(store);
    g_flushPending = false;
}

IPrefsStore& Prefs::Store() {
    auto& current = CurrentStore();
    if (!current) current = std::make_unique<MemoryPrefsStore>();
    return *current;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto v = Store().Get(key);
    if (v)
        if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return fallback;
}

int64_t Prefs::GetInt(const std::string& key, int64_t fallback) {
    auto v = Store().Get(key);
    if (v)
        if (auto* i = std::get_if<int64_t>(&*v)) return *i;
    return fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().Set(key, value);
}

void Prefs::SetInt(const std::string& key, int64_t value) {
    Store().Set(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    return Store().Has(key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store().Delete(key);
}

void Prefs::DeleteAll() {
    Store().DeleteAll();
}

void Prefs::Flush() {
    if (g_batchDepth > 0) {
        g_flushPending = true;
        return;
    }
    Store().Flush();
}

Prefs::Batch::Batch() {
    ++g_batchDepth;
}

Prefs::Batch::~Batch() {
    if (--g_batchDepth == 0) {
        // A batch always ends durable, whether or not a flush was asked inside it.
        g_flushPending = false;
        Store().Flush();
    }
}

} // namespace sky
