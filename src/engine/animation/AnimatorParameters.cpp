/*
 * Converts animator parameters between JSON keyed by name and maps keyed by hashed id, relying on
 * Animator's name table for the way back.
 */
#include "engine/animation/AnimatorParameters.h"

#include "engine/animation/Animator.h"

namespace Engine {

void FieldCodec<AnimatorParameters>::Load(const nlohmann::json& j, AnimatorParameters& v, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object of parameter values, got " + JsonTypeName(j));
    // Filled separately, so an error part-way leaves `v` untouched.
    AnimatorParameters read;
    for (const auto& [name, value] : j.items()) {
        const int id = Animator::StringToHash(name);
        if (value.is_boolean()) {
            read.bools[id] = value.get<bool>();
        } else if (value.is_number_integer() && value.get<long long>() >= 0) {
            // Only the count is restored; `pending` stays false, so a loaded trigger does not
            // fire.
            read.triggers[id].count = value.get<int>();
        } else {
            return ctx.Error("parameter \"" + name + "\": expected true/false or a trigger count, got " +
                             JsonTypeName(value));
        }
    }
    v = std::move(read);
}

nlohmann::json FieldCodec<AnimatorParameters>::Dump(const AnimatorParameters& v, const DumpContext&) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [id, value] : v.bools) out[Animator::NameOf(id)] = value;
    // Pending state and frame are not written, just the count.
    for (const auto& [id, trigger] : v.triggers) out[Animator::NameOf(id)] = trigger.count;
    return out;
}

}  // namespace Engine
