#pragma once
// Base of the authored list assets (car lists, road maps, mission lists...): a data asset loaded with the
// content, not a scene object, holding the list `m_Details`.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

template <class T> class BaseListScriptable {
public:
    virtual ~BaseListScriptable() = default;

    // Called by the loader when the asset is loaded, enabled, disabled and destroyed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    T& Item(int index) { return At(index); }
    const T& Item(int index) const { return const_cast<BaseListScriptable*>(this)->At(index); }
    int Count() const { return m_Details ? static_cast<int>(m_Details->size()) : 0; }
    // Nothing happens when the asset has no list.
    void Add(T obj) {
        if (m_Details) m_Details->push_back(std::move(obj));
    }
    void Clear() {
        if (m_Details) m_Details->clear();
    }

    // Authored contents; an asset may have no list at all.
    std::optional<std::vector<T>> m_Details{std::in_place};

private:
    T& At(int index) {
        if (!m_Details || index < 0 || index >= static_cast<int>(m_Details->size()))
            throw std::out_of_range("list index " + std::to_string(index) + " out of range");
        return (*m_Details)[static_cast<size_t>(index)];
    }
};
