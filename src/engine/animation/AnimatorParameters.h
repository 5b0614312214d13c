#pragma once

#include "engine/serial/FieldCodec.h"

#include <cstdint>
#include <map>

namespace Engine {

/// The parameter values of one animation controller: booleans, and triggers with the frame they
/// were last set in and how often they were set.
///
/// Scene files and dumps write it as one object by parameter name: a boolean for a boolean
/// parameter ({"Walk": true}), an integer for a trigger, counting how often it was set
/// ({"Open": 1}). Names come from Animator::StringToHash's name table.
class AnimatorParameters {
public:
    /// One trigger parameter.
    struct Trigger {
        /// Set and not yet consumed or reset.
        bool pending = false;
        /// World frame in which it was last set.
        std::int64_t frame = 0;
        /// How often it was set.
        int count = 0;
    };

    /// Boolean parameters by id.
    std::map<int, bool> bools;
    /// Trigger parameters by id.
    std::map<int, Trigger> triggers;
};

/// Reads, dumps and copies an animator's parameters by name.
template <>
struct FieldCodec<AnimatorParameters> {
    static void Load(const nlohmann::json& j, AnimatorParameters& v, LoadContext& ctx);
    static nlohmann::json Dump(const AnimatorParameters& v, const DumpContext& ctx);
    static void Copy(AnimatorParameters& d, const AnimatorParameters& s, const CloneMap&) { d = s; }
};

}  // namespace Engine
