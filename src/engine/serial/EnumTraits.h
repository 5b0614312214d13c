#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace Engine {

/// Names of an enumeration's values as scene files and dumps spell them.
///
/// Specialise with LUMO_ENUM_NAMES at global scope, next to the enumeration:
/// `LUMO_ENUM_NAMES(ColorEnum, {ColorEnum::Red, "Red"}, {ColorEnum::Green, "Green"})`.
template <typename E>
struct EnumTraits;

/// The name of `value`, or empty when the enumeration has no such value.
template <typename E>
std::string_view EnumName(E value) {
    for (const auto& [v, n] : EnumTraits<E>::entries)
        if (v == value) return n;
    return {};
}

/// The value named `name`, if any.
template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumTraits<E>::entries)
        if (name == n) return v;
    return std::nullopt;
}

}  // namespace Engine

/// Declares the names of enumeration E's values (use at global scope).
#define LUMO_ENUM_NAMES(E, ...)                                               \
    template <>                                                               \
    struct Engine::EnumTraits<E> {                                            \
        static constexpr std::pair<E, const char*> entries[] = {__VA_ARGS__}; \
    }
