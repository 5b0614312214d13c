#pragma once

#include "engine/serial/EnumTraits.h"

namespace Engine {

/// Where content sits inside a rectangle: a label's lines, a layout group's children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Horizontal share of the free space left of the content: 0 (left), 0.5 or 1 (right).
inline float HorizontalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// Vertical share of the free space above the content: 0 (upper), 0.5 or 1 (lower).
inline float VerticalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace Engine

LUMO_ENUM_NAMES(Engine::TextAnchor, {Engine::TextAnchor::UpperLeft, "UpperLeft"},
                {Engine::TextAnchor::UpperCenter, "UpperCenter"}, {Engine::TextAnchor::UpperRight, "UpperRight"},
                {Engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {Engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                {Engine::TextAnchor::MiddleRight, "MiddleRight"}, {Engine::TextAnchor::LowerLeft, "LowerLeft"},
                {Engine::TextAnchor::LowerCenter, "LowerCenter"}, {Engine::TextAnchor::LowerRight, "LowerRight"});
