#pragma once

#include "engine/serial/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string>

/// The seven colours that vehicles and passengers carry; a passenger boards only a vehicle of its
/// own colour.
///
/// The names are data: they are matched against material names, appended to passenger object
/// names and written into log lines, so their spelling and capitalisation must stay exactly as
/// they are. The declaration order is the order used wherever all colours are walked.
enum class ColorEnum : std::int32_t { Red = 0, Green = 1, Blue = 2, Yellow = 3, Orange = 4, Pink = 5, Brown = 6 };

LUMO_ENUM_NAMES(ColorEnum, {ColorEnum::Red, "Red"}, {ColorEnum::Green, "Green"}, {ColorEnum::Blue, "Blue"},
                {ColorEnum::Yellow, "Yellow"}, {ColorEnum::Orange, "Orange"}, {ColorEnum::Pink, "Pink"},
                {ColorEnum::Brown, "Brown"});

/// Every colour in declaration order, Red first and Brown last.
inline constexpr std::array<ColorEnum, 7> AllColorEnums = {ColorEnum::Red,    ColorEnum::Green,  ColorEnum::Blue,
                                                           ColorEnum::Yellow, ColorEnum::Orange, ColorEnum::Pink,
                                                           ColorEnum::Brown};

/// The colour's name as written in material names and log lines ("Pink"); its number for a value
/// outside the enumeration.
inline std::string ColorName(ColorEnum color) {
    std::string_view name = Engine::EnumName(color);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(color)) : std::string(name);
}
