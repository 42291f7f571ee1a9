#pragma once
// A map from text keys that keeps insertion order (the tuning blend walks the first mode's keys in the
// order they were made, and the tuning text is written in that order).

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V> class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    V* Find(const std::string& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* Find(const std::string& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    bool Contains(const std::string& key) const { return m_index.count(key) != 0; }

    // Overwrites the value of an existing key in place, or appends the key.
    V& Set(const std::string& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
        return m_entries.back().second;
    }

    bool Remove(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        m_index.clear();
        for (size_t i = 0; i < m_entries.size(); ++i)
            m_index.emplace(m_entries[i].first, i);
        return true;
    }

    void Clear() {
        m_entries.clear();
        m_index.clear();
    }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    Entry& front() { return m_entries.front(); }
    const Entry& front() const { return m_entries.front(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};
