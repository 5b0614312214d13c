#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"

namespace Lumo::Scripts {

class Vehicle;

/// What the board shows a player about a tap, beside what the rules do: the vehicle that blocks
/// a tapped one lights up, a tap with every usable slot taken shakes the tapped vehicle and shows
/// a short note, and the last free usable slot is marked.
///
/// One stands in each level scene and registers in `instance` when created; the vehicle's tap
/// handler calls it and nothing else depends on it, so a scene without one plays the same. It
/// writes no log line and changes no flag the rules read.
class TapFeedback : public Engine::Component {
public:
    /// Seconds the note stays on screen.
    static constexpr double NoteSeconds = 1.6;
    /// Seconds and degrees of the head-shake of a vehicle that found no free slot.
    static constexpr double ShakeSeconds = 0.35;
    static constexpr float ShakeDegrees = 9.0f;
    /// Swings to each side within the shake.
    static constexpr double ShakeSwings = 3.0;
    /// The name of a slot's child that marks it as the last free one.
    static constexpr const char* LastFreeMark = "LastFree";

    /// The scene's tap feedback.
    static Engine::Ref<TapFeedback> instance;

    /// Template of the glow put round a blocking vehicle; it ends and removes itself.
    Engine::Ref<Engine::GameObject> blockerGlow;
    /// The note shown when every usable slot is taken; hidden at other times.
    Engine::Ref<Engine::GameObject> note;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Hides the note and marks the slots.
    void Start() override;
    /// Marks the slots again after a slot was taken, given back or unlocked (the game calls it
    /// where that happens, so a settled level keeps no routine waking it).
    static void SlotsChanged();

    /// Lights up `blocker`, the vehicle standing in front of a tapped one: a clone of
    /// `blockerGlow` as its child, stretched to its box.
    void ShowBlocker(Vehicle& blocker);
    /// Shakes the body of `tapped` side to side and shows the note for NoteSeconds (from the
    /// latest such tap).
    void ShowNoFreeSlot(Vehicle& tapped);
    /// Shows the LastFreeMark child of the one free usable slot when exactly one is free, and
    /// hides it on every other slot.
    void MarkLastFreeSlot();

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<TapFeedback>& f) {
        f.Add("blockerGlow", &TapFeedback::blockerGlow).Add("note", &TapFeedback::note);
    }

private:
    Engine::Routine HeadShake();

    Engine::TweenHandle hideNote;
    Engine::RoutineHandle shake;
    Engine::Ref<Engine::Transform> shaken;
    glm::quat shakenRest{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Lumo::Scripts
