#pragma once
// Member names of enumerations, for texts and stored keys that name a member rather than its number.
// An enumeration opts in with a specialisation next to its definition:
//   template <> struct sky::EnumMembers<StatsList> {
//       static constexpr std::pair<StatsList, std::string_view> list[] = {{StatsList::none, "none"}, ...};
//   };

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace sky {

template <class E>
struct EnumMembers; // specialised per enumeration

template <class E, class = void>
struct HasEnumMembers : std::false_type {};
template <class E>
struct HasEnumMembers<E, std::void_t<decltype(EnumMembers<E>::list)>> : std::true_type {};

// The member's name; for a value that names no member, its number as text.
template <class E>
std::string EnumName(E value) {
    for (auto& [v, n] : EnumMembers<E>::list)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <class E>
std::optional<E> EnumParse(std::string_view name) {
    for (auto& [v, n] : EnumMembers<E>::list)
        if (n == name) return v;
    return std::nullopt;
}

template <class E>
constexpr const auto& EnumAll() {
    return EnumMembers<E>::list;
}

template <class E>
constexpr int EnumCount() {
    return static_cast<int>(std::size(EnumMembers<E>::list));
}

template <class E>
constexpr auto EnumValue(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

} // namespace sky
