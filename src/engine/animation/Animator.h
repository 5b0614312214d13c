#pragma once

#include "engine/animation/AnimatorParameters.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <string>

namespace Engine {

/// An animation controller's parameters: boolean and trigger values addressed by integer ids.
///
/// Ids come from `StringToHash(name)`, computed once by the caller. What is drawn for each
/// combination of values is the renderer's business; it reads `Parameters()` (or GetBool /
/// IsTriggerSet) after each frame. A trigger stays set until the renderer consumes it
/// (`ConsumeTrigger`), it is reset, or the second frame after the one it was set in begins (the
/// drawing after its own frame and the whole next frame see it); its count of settings stays for
/// dumps and tests. Stored fields: `controller` (the controller's
/// name) and `state` (initial and current values, {"Walk": true, "Open": 1}).
class Animator : public Component {
public:
    /// Name of the animation controller the renderer draws with.
    std::string controller;
    /// The parameter values.
    AnimatorParameters state;

    /// The id of a parameter name: 32-bit FNV-1a of its UTF-8 bytes, read as a signed integer.
    /// Stable across runs and platforms; the name is remembered for dumps.
    static int StringToHash(const std::string& name);
    /// The name an id was computed from, or "#<id>" for ids never computed here.
    static std::string NameOf(int id);

    /// Sets a boolean parameter.
    void SetBool(int id, bool value);
    /// A boolean parameter's value (false when never set).
    bool GetBool(int id) const;
    /// Sets a trigger parameter.
    void SetTrigger(int id);
    /// Clears a trigger parameter without consuming it.
    void ResetTrigger(int id);
    /// True while the trigger is set (see the class comment for how long).
    bool IsTriggerSet(int id) const;
    /// Clears the trigger and tells whether it was set (the renderer starts the animation then).
    bool ConsumeTrigger(int id);
    /// How often the trigger was set.
    int TriggerCount(int id) const;
    /// Every parameter value.
    const AnimatorParameters& Parameters() const { return state; }

    /// Declares the stored fields.
    static void DeclareFields(Fields<Animator>& f) {
        f.Add("controller", &Animator::controller).Add("state", &Animator::state);
    }

private:
    std::int64_t CurrentFrame() const;
};

}  // namespace Engine
