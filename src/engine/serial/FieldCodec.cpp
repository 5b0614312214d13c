/*
 * Holds the shared, non-template half of the field codecs: wording for JSON types, float output,
 * key checks, and the readers for number lists, hex colours and rotations. CheckKeys and
 * LoadNumbers report through the LoadContext and return false, so a codec can stop before it
 * touches its field. ParseHexColor takes no context and leaves the error line to its caller.
 */
#include "engine/serial/FieldCodec.h"

#include "engine/scene/Transform.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine {

std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Going through text picks the double nearest the short decimal: 0.1f becomes "0.1" and then 0.1,
// where a plain cast would give 0.10000000149011612.
nlohmann::json JsonFloat(float value) {
    // JSON has no infinity or NaN, so those become null.
    if (!std::isfinite(value)) return nullptr;
    char text[32];
#if __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
#else
    // The web toolchain's library has no floating-point to_chars: take the fewest significant
    // digits that read back as the same float, as to_chars would.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits identify any float, so the last pass matches at the latest.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
#endif
    return std::strtod(text, nullptr);
}

bool CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, LoadContext& ctx) {
    bool clean = true;
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            // No early return, so one pass reports every unknown key.
            ctx.Error("unknown key \"" + key + "\"");
            clean = false;
        }
    }
    return clean;
}

bool LoadNumbers(const nlohmann::json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error("expected a list of " + std::to_string(n) + " numbers, got " + JsonTypeName(j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected a list of " + std::to_string(n) + " numbers, item " + std::to_string(i) + " is " +
                      JsonTypeName(j[i]));
            return false;
        }
        // Items before a bad one are already written: [1, "x", 3] sets out[0] and then fails at
        // item 1. The codecs therefore pass a scratch array, not the field.
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ParseHexColor(const std::string& text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255, so "#RRGGBB" is opaque.
    unsigned int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        unsigned int b = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            int v = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (v < 0) return false;
            // "80" gives 8 * 16 + 0 = 128, which ends up as 128 / 255, about 0.5.
            b = b * 16 + static_cast<unsigned int>(v);
        }
        bytes[i] = b;
    }
    // Written only here, so malformed text leaves out as it was.
    out = glm::vec4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0f;
    return true;
}

void FieldCodec<glm::quat>::Load(const nlohmann::json& j, glm::quat& v, LoadContext& ctx) {
    float e[3];
    if (LoadNumbers(j, e, 3, ctx)) v = Transform::FromEuler({e[0], e[1], e[2]});
}

nlohmann::json FieldCodec<glm::quat>::Dump(const glm::quat& v, const DumpContext&) {
    // Several sets of angles can describe one rotation, so a dump may show others than the file
    // gave.
    glm::vec3 e = Transform::ToEuler(v);
    return nlohmann::json::array({JsonFloat(e.x), JsonFloat(e.y), JsonFloat(e.z)});
}

}  // namespace Engine
