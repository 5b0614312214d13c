#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Animator;
class GameObject;
class World;

/// Draws the game's animation states in code: walking and seated figures, opening garage doors.
///
/// The renderer multiplies each animated object's own transform by `PoseOf(object)`; the scene
/// tree itself is never moved, so game logic and tests see the positions the game set. An
/// Animator's `controller` picks the animation: "Figure" (booleans "Walk" and "Sit") or
/// "GarageDoor" (trigger "Open") or "Pulse" (no parameters); an unnamed controller is recognised
/// by its parameters.
/// A walking figure bobs and rolls and swings its children named LeftLeg, RightLeg, LeftArm and
/// RightArm about their tops; a seated figure (Sit, with or without Walk) sits lower with its
/// legs forward; a door rolls up into its top edge when "Open" is set, stays open and rolls down
/// again; a pulsing object (the tutorial's hand) swells and shrinks gently about its origin, for
/// ever. The system consumes the "Open" triggers at the end of each frame's Contacts phase.
class ProceduralAnimation : public FrameSystem {
public:
    /// The animations drawn.
    enum class Style { None, Figure, GarageDoor, Pulse };
    /// A figure's limbs.
    enum class Limb { None, LeftLeg, RightLeg, LeftArm, RightArm };

    /// Seconds a door takes to roll up, stays up and takes to roll down.
    static constexpr double kDoorOpening = 0.2;
    static constexpr double kDoorOpenHold = 0.6;
    static constexpr double kDoorClosing = 0.3;
    /// Steps per second of a walking figure.
    static constexpr double kStepsPerSecond = 2.5;
    /// Seconds of one pulse, and how much bigger a pulsing object grows at its largest.
    static constexpr double kPulsePeriod = 1.2;
    static constexpr float kPulseGrowth = 0.12f;

    /// Creates the system for `world`.
    explicit ProceduralAnimation(World& world);

    /// Starts door cycles for the "Open" triggers set this frame.
    void Process(double dt) override;
    /// 0 while a shown figure walks, a door rolls or a shown object pulses, else forever.
    double QuietFor() const override;

    /// The extra local transform drawn for `object` (identity when it is not animated).
    glm::mat4 PoseOf(const GameObject& object) const;

    /// The animation `animator` asks for.
    static Style StyleOf(const Animator& animator);
    /// The limb an object of this name is.
    static Limb LimbOf(const std::string& name);
    /// A figure body's pose at game time `time`; `phase` (radians) keeps neighbours out of step.
    static glm::mat4 FigurePose(bool walk, bool sit, double time, float phase);
    /// A limb's pose for the figure state.
    static glm::mat4 LimbPose(Limb limb, bool walk, bool sit, double time, float phase);
    /// A pulsing object's pose at game time `time`: its own size at whole periods.
    static glm::mat4 PulsePose(double time);
    /// How far a door is open (0 shut, 1 open) `elapsed` seconds after its trigger.
    static float DoorOpenness(double elapsed);
    /// A door's pose when it is `openness` open.
    static glm::mat4 DoorPose(float openness);

private:
    struct DoorCycle {
        Ref<Animator> animator;
        double start = 0.0;
    };
    struct FigureStep {
        Ref<Animator> animator;
        float phase = 0.0f;
    };
    float Phase(const Animator& animator) const;
    const DoorCycle* FindCycle(const Animator& animator) const;

    World& world;
    std::vector<DoorCycle> doors;
    // Each figure keeps the stride phase it got when first seen, so neighbours walk out of step.
    std::unordered_map<const Animator*, FigureStep> figures;
    int figuresSeen = 0;
    std::vector<Ref<Animator>> pulses;
};

}  // namespace Engine
