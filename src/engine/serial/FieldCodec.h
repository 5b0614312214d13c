/*
 * Picks, at compile time from a field's type, the code that loads it from JSON, dumps it and
 * copies it into a clone. Load checks the JSON's shape first and reports mismatches through the
 * LoadContext; a plain value is replaced only once it has passed. Lists call the codec of their
 * element type, so a list of references works like single ones. A reference by path is not bound
 * during Load but handed to the context, so the field must stay at its address until then. Copy
 * relies on a CloneMap that is already filled. A type without a specialisation does not compile.
 */
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/serial/CloneMap.h"
#include "engine/serial/DumpContext.h"
#include "engine/serial/EnumTraits.h"
#include "engine/serial/FieldCodecFwd.h"
#include "engine/serial/FieldPathGuard.h"
#include "engine/serial/LoadContext.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// How one field type is read from a scene file, written to a dump and copied by Instantiate.
///
/// Each specialisation has `Load(json, value, ctx)` (reporting type errors through ctx),
/// `Dump(value, ctx)` and `Copy(dst, src, map)`. Scalars, strings, enumerations (by name),
/// vectors (arrays), colours ([r, g, b, a] or "#RRGGBB[AA]"), rotations (Euler degrees), lists,
/// references to objects and components ({"ref": path}) and assets ({"asset": "kind/name"}) are
/// supported.
template <typename T, typename Enable>
struct FieldCodec;

/// Describes a JSON value's type for error lines.
std::string JsonTypeName(const nlohmann::json& j);
/// `text` in double quotes, for error lines.
inline std::string Quoted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}
/// "[i]", the suffix of a list item in a field path.
inline std::string IndexSuffix(std::size_t i) {
    std::string out = "[";
    out += std::to_string(i);
    out += ']';
    return out;
}
/// A float as the shortest decimal that reads back as the same float (0.1f dumps as 0.1).
nlohmann::json JsonFloat(float value);
/// Reports every key of `j` that is not in `allowed`; returns false when there was one.
bool CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, LoadContext& ctx);

template <>
struct FieldCodec<bool> {
    // Only true and false pass; 0, 1 and "true" are refused and v keeps its value.
    static void Load(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected a boolean, got " + JsonTypeName(j));
        v = j.get<bool>();
    }
    static nlohmann::json Dump(const bool& v, const DumpContext&) { return v; }
    static void Copy(bool& d, const bool& s, const CloneMap&) { d = s; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(const nlohmann::json& j, T& v, LoadContext& ctx) {
        // True for signed and unsigned JSON integers alike, but not for 3.0, which the parser
        // stores as a float.
        if (!j.is_number_integer()) return ctx.Error("expected an integer, got " + JsonTypeName(j));
        // A value the field cannot hold is reported rather than wrapped around.
        const bool fits =
            j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>()) : std::in_range<T>(j.get<std::int64_t>());
        // For an 8-bit unsigned field, 300 and -1 both end here. Unsigned numbers are tested as
        // 64-bit unsigned so that those above the signed maximum do not turn negative.
        if (!fits) return ctx.Error("integer " + j.dump() + " is out of range for this field");
        v = j.get<T>();
    }
    static nlohmann::json Dump(const T& v, const DumpContext&) { return v; }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Load(const nlohmann::json& j, T& v, LoadContext& ctx) {
        // Integers pass too, so a file may say 2 for 2.0.
        if (!j.is_number()) return ctx.Error("expected a number, got " + JsonTypeName(j));
        v = j.get<T>();
    }
    static nlohmann::json Dump(const T& v, const DumpContext&) {
        // A float widened to double would show its rounding error in the dump, so it goes through
        // JsonFloat.
        if constexpr (std::is_same_v<T, float>)
            return JsonFloat(v);
        else
            return v;
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string, got " + JsonTypeName(j));
        v = j.get<std::string>();
    }
    static nlohmann::json Dump(const std::string& v, const DumpContext&) { return v; }
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

// Load and Dump look names up in EnumTraits, so an enumeration needs its LUMO_ENUM_NAMES line or
// they do not compile.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(const nlohmann::json& j, E& v, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a name, got " + JsonTypeName(j));
        auto value = EnumFromName<E>(j.get<std::string>());
        if (!value) return ctx.Error(Quoted(j.get<std::string>()) + " is not a valid value");
        v = *value;
    }
    static nlohmann::json Dump(const E& v, const DumpContext&) {
        auto n = EnumName(v);
        // A value without a name is dumped as its number, so it still shows.
        return n.empty() ? nlohmann::json(static_cast<long long>(v)) : nlohmann::json(std::string(n));
    }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
};

/// Reads N numbers from an array into `out`; reports and returns false otherwise.
bool LoadNumbers(const nlohmann::json& j, float* out, int n, LoadContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(const nlohmann::json& j, V& v, LoadContext& ctx);
    static nlohmann::json Dump(const V& v, const DumpContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(JsonFloat(v[i]));
        return a;
    }
    static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
};

/// Parses "#RRGGBB" or "#RRGGBBAA" into a colour; false when malformed.
bool ParseHexColor(const std::string& text, glm::vec4& out);

template <int N>
void FieldCodec<glm::vec<N, float, glm::defaultp>>::Load(const nlohmann::json& j, V& v, LoadContext& ctx) {
    // Decided at compile time because ParseHexColor takes a vec4, so the call would not compile
    // for other sizes. For those a string falls through to LoadNumbers, which reports it.
    if constexpr (N == 4) {
        if (j.is_string()) {
            if (!ParseHexColor(j.get<std::string>(), v)) ctx.Error(Quoted(j.get<std::string>()) + " is not a colour");
            return;
        }
    }
    // LoadNumbers can fail after writing some items; reading into tmp keeps v whole until all N
    // are good.
    float tmp[N];
    if (LoadNumbers(j, tmp, N, ctx))
        for (int i = 0; i < N; ++i) v[i] = tmp[i];
}

template <>
struct FieldCodec<glm::quat> {
    static void Load(const nlohmann::json& j, glm::quat& v, LoadContext& ctx);
    static nlohmann::json Dump(const glm::quat& v, const DumpContext&);
    static void Copy(glm::quat& d, const glm::quat& s, const CloneMap&) { d = s; }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Load(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list, got " + JsonTypeName(j));
        // Sized before reading so that deferred references keep pointing at their elements.
        v.assign(j.size(), T{});
        // Reading goes on after a bad element, so later ones are still checked; the guard puts
        // each error under its own index.
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldPathGuard guard(ctx, IndexSuffix(i));
            FieldCodec<T>::Load(j[i], v[i], ctx);
        }
    }
    static nlohmann::json Dump(const std::vector<T>& v, const DumpContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Dump(e, ctx));
        return a;
    }
    // Elements go through their own codec, not a plain assignment, so that references in the list
    // are redirected to the clone. d and s must be different vectors, since assign wipes d first.
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
        d.assign(s.size(), T{});
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], map);
    }
};

/// The object a reference target belongs to.
inline GameObject* OwnerOf(GameObject* o) { return o; }
inline GameObject* OwnerOf(Transform* t) { return t ? t->gameObject : nullptr; }
inline GameObject* OwnerOf(Component* c) { return c ? c->gameObject : nullptr; }

/// Binds a found object to a reference of type T; returns an error message or empty.
template <typename T>
std::string BindRef(Ref<T>& v, GameObject* found, const std::string& componentType) {
    // found must not be null, since the later branches dereference it. componentType matters only
    // in the last branch; object and transform references ignore it.
    if constexpr (std::is_same_v<T, GameObject>) {
        v = found;
    } else if constexpr (std::is_same_v<T, Transform>) {
        v = &found->transform;
    } else {
        static_assert(std::is_base_of_v<Component, T>, "references name objects, transforms or components");
        Component* c = componentType.empty() ? static_cast<Component*>(found->GetComponent<T>())
                                             : found->GetComponentByTypeName(componentType);
        // Covers two cases at once: c is null because the object has no such component, or the
        // named type is there but is not a T. Both give the same message.
        T* typed = dynamic_cast<T*>(c);
        if (!typed) {
            std::string wanted = componentType.empty() ? RegisteredNameOf(typeid(T)) : componentType;
            return "object \"" + found->Path() + "\" has no " + wanted + " component";
        }
        v = typed;
    }
    return {};
}

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Load(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = Ref<T>();
            return;
        }
        if (!j.is_object() || (!j.contains("ref") && !j.contains("asset")))
            return ctx.Error("expected {\"ref\": path} or {\"asset\": \"template/name\"}, got " + JsonTypeName(j));
        if (j.contains("ref") && j.contains("asset"))
            return ctx.Error("a reference has \"ref\" or \"asset\", not both");
        if (!CheckKeys(j, {"ref", "asset", "component"}, ctx)) return;
        std::string component;
        if (j.contains("component")) {
            if (!j["component"].is_string()) return ctx.Error("\"component\" must be a type name");
            component = j["component"].get<std::string>();
        }
        const auto& target = j.contains("ref") ? j["ref"] : j["asset"];
        if (!target.is_string()) return ctx.Error("reference path must be a string");
        std::string path = target.get<std::string>();
        if (j.contains("asset")) {
            if (path.rfind("template/", 0) != 0)
                return ctx.Error("asset reference \"" + path + "\" must name a template here");
            std::string error;
            // "template/" has 9 characters, so "template/Crate" asks for "Crate". Templates are
            // looked up and bound at once, unlike scene paths.
            GameObject* tmpl = ctx.assets.Template(path.substr(9), &error);
            if (!tmpl) return ctx.Error(error);
            std::string bindError = BindRef(v, tmpl, component);
            if (!bindError.empty()) ctx.Error(bindError);
            return;
        }
        // The lambda may run after this call has returned, so it copies the local component but
        // holds v by reference. v must not move or be destroyed before then.
        ctx.DeferRef(path, component, [&v, component](GameObject* found) { return BindRef(v, found, component); });
    }
    static nlohmann::json Dump(const Ref<T>& v, const DumpContext& ctx) {
        if (!v.IsSet()) return nullptr;
        // Tested before the last line, which follows the raw pointer and needs a living target.
        if (!v.Alive()) return nlohmann::json{{"destroyed", v.Record()->name}};
        // A component or transform reference shows only its object's path, not which component it
        // names.
        return ctx.PathOf(*OwnerOf(v.Raw()));
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
        // The default: unset and destroyed targets, and those outside the cloned subtree, stay as
        // in the original. The lookups below replace it only when the map holds the target.
        d = s;
        if (!s.Alive()) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            auto it = map.objects.find(s.Raw());
            if (it != map.objects.end()) d = it->second;
        } else if constexpr (std::is_same_v<T, Transform>) {
            // The map has no transforms, so the owning object is looked up and its copy's
            // transform taken.
            auto it = map.objects.find(s.Raw()->gameObject);
            if (it != map.objects.end()) d = &it->second->transform;
        } else {
            auto it = map.components.find(s.Raw());
            // The static_cast relies on the map pairing a component with a copy of the same type.
            if (it != map.components.end()) d = static_cast<T*>(it->second);
        }
    }
};

template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        std::string error;
        // The "asset" key decides: with it, the object names an asset and may hold nothing else;
        // without it, the whole object is handed on as an inline definition.
        if (j.is_object() && j.contains("asset")) {
            if (!j["asset"].is_string()) return ctx.Error("asset reference must be a string");
            if (!CheckKeys(j, {"asset"}, ctx)) return;
            v = ctx.assets.Get<T>(j["asset"].get<std::string>(), &error);
        } else if (j.is_object()) {
            v = ctx.assets.Inline<T>(j, &error);
        } else {
            return ctx.Error("expected {\"asset\": \"kind/name\"}, got " + JsonTypeName(j));
        }
        // Both lookups end here. v has already been replaced, so a failed one leaves the field
        // empty, whereas a number or string field keeps its old value.
        if (!v) ctx.Error(error);
    }
    static nlohmann::json Dump(const std::shared_ptr<T>& v, const DumpContext&) {
        if (!v) return nullptr;
        return v->assetName;
    }
    // Only the pointer is copied, so the clone shares the asset with the original.
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, const CloneMap&) { d = s; }
};

}  // namespace Engine
