/*
 * Turns the world's clock and the animators' parameters into matrices. Process scans the tree,
 * gives new figures a phase, notes pulsing objects and turns "Open" triggers into door cycles.
 * PoseOf then reads those records without changing them, so a door stays shut until Process has
 * seen its trigger. The pose functions are pure functions of their arguments, and motion follows
 * world.Time() rather than the frame step. The records hold a Ref to their animator, and those
 * whose animator is gone are dropped at the start of Process.
 */
#include "render/ProceduralAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

const int kWalk = Animator::StringToHash("Walk");
const int kSit = Animator::StringToHash("Sit");
const int kOpen = Animator::StringToHash("Open");

// Cubic ease with zero slope at both ends, so motion starts and stops gently: 0.25 gives 0.0625 ×
// 2.5 = 0.156, and 0.5 gives 0.5.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

/// Rotation by `degrees` about local x through the top of a unit part (y = 0.5).
glm::mat4 SwingAboutTop(float degrees) {
    // The factors act on a point from last to first: the top moves to the origin, the part turns
    // there, then it moves back.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f, 0.0f));
    m = glm::rotate(m, glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::translate(m, glm::vec3(0.0f, -0.5f, 0.0f));
}

}  // namespace

ProceduralAnimation::ProceduralAnimation(World& world) : world(world) {}

// A non-empty controller name decides alone, so an unknown name means no animation whatever the
// parameters are. Without a name, "Open" is tested first, so an animator that also has "Walk"
// counts as a door.
ProceduralAnimation::Style ProceduralAnimation::StyleOf(const Animator& animator) {
    if (animator.controller == "Figure") return Style::Figure;
    if (animator.controller == "GarageDoor") return Style::GarageDoor;
    if (animator.controller == "Pulse") return Style::Pulse;
    if (!animator.controller.empty()) return Style::None;
    const auto& p = animator.Parameters();
    if (p.triggers.count(kOpen)) return Style::GarageDoor;
    if (p.bools.count(kWalk) || p.bools.count(kSit)) return Style::Figure;
    return Style::None;
}

ProceduralAnimation::Limb ProceduralAnimation::LimbOf(const std::string& name) {
    if (name == "LeftLeg") return Limb::LeftLeg;
    if (name == "RightLeg") return Limb::RightLeg;
    if (name == "LeftArm") return Limb::LeftArm;
    if (name == "RightArm") return Limb::RightArm;
    return Limb::None;
}

glm::mat4 ProceduralAnimation::FigurePose(bool walk, bool sit, double time, float phase) {
    if (sit) {
        // Seated: lower and a little squat, as if bent at the hips.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.18f, 0.0f));
        return glm::scale(m, glm::vec3(1.0f, 0.85f, 1.0f));
    }
    if (!walk) return glm::mat4(1.0f);
    // Each step advances the angle by π, so 2.5 steps per second make a full cycle of 0.8 s. The
    // bob uses |sin| and peaks once per step, every 0.4 s, while the roll needs two steps to
    // return to the same side.
    const double angle = time * kStepsPerSecond * glm::pi<double>() + phase;
    const float bob = 0.08f * static_cast<float>(std::abs(std::sin(angle)));
    const float roll = 5.0f * static_cast<float>(std::cos(angle));
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, bob, 0.0f));
    return glm::rotate(m, glm::radians(roll), glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::mat4 ProceduralAnimation::LimbPose(Limb limb, bool walk, bool sit, double time, float phase) {
    if (limb == Limb::None) return glm::mat4(1.0f);
    const bool leg = limb == Limb::LeftLeg || limb == Limb::RightLeg;
    // A negative angle swings the lower end towards +z. Sitting is tested before walking, as in
    // FigurePose, so body and limbs agree when both are set.
    if (sit) return leg ? SwingAboutTop(-80.0f) : SwingAboutTop(-30.0f);
    if (!walk) return glm::mat4(1.0f);
    // Legs and arms swing in opposite pairs, half a stride apart.
    const double angle = time * kStepsPerSecond * glm::pi<double>() + phase;
    float side = (limb == Limb::LeftLeg || limb == Limb::RightArm) ? 1.0f : -1.0f;
    float amplitude = leg ? 30.0f : 25.0f;
    return SwingAboutTop(side * amplitude * static_cast<float>(std::sin(angle)));
}

glm::mat4 ProceduralAnimation::PulsePose(double time) {
    // The cosine is 1 at whole periods, which makes the growth zero there; half way, at 0.6 s, the
    // scale peaks at 1.12.
    const double phase = 2.0 * glm::pi<double>() * time / kPulsePeriod;
    const float grow = 1.0f + kPulseGrowth * static_cast<float>(0.5 - 0.5 * std::cos(phase));
    return glm::scale(glm::mat4(1.0f), glm::vec3(grow));
}

float ProceduralAnimation::DoorOpenness(double elapsed) {
    if (elapsed < 0.0) return 0.0f;
    if (elapsed < kDoorOpening) return Smooth(static_cast<float>(elapsed / kDoorOpening));
    elapsed -= kDoorOpening;
    if (elapsed < kDoorOpenHold) return 1.0f;
    elapsed -= kDoorOpenHold;
    if (elapsed < kDoorClosing) return 1.0f - Smooth(static_cast<float>(elapsed / kDoorClosing));
    return 0.0f;
}

glm::mat4 ProceduralAnimation::DoorPose(float openness) {
    // Rolls up into its top edge (y = 0.5 of the unit part), leaving a tenth showing.
    float o = std::clamp(openness, 0.0f, 1.0f) * 0.9f;
    // Shrinking about the centre would lower the top edge, so the centre rises by half the lost
    // height. Fully open, o is 0.9: the centre is at 0.45, the height is 0.1 and the top stays at
    // 0.5.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f * o, 0.0f));
    return glm::scale(m, glm::vec3(1.0f, 1.0f - o, 1.0f));
}

void ProceduralAnimation::Process(double) {
    // A cycle past its end can go without a visible jump, because PoseOf gives identity without a
    // cycle, the same as DoorPose(0).
    doors.erase(std::remove_if(doors.begin(), doors.end(),
                               [&](const DoorCycle& d) {
                                   return !d.animator.Alive() ||
                                          world.Time() - d.start > kDoorOpening + kDoorOpenHold + kDoorClosing;
                               }),
                doors.end());
    // The map is keyed by address, so dead entries must go before the scan; otherwise a new
    // animator at a reused address would pass for a known one.
    for (auto it = figures.begin(); it != figures.end();)
        it = it->second.animator.Alive() ? std::next(it) : figures.erase(it);
    pulses.erase(std::remove_if(pulses.begin(), pulses.end(), [](const Ref<Animator>& a) { return !a.Alive(); }),
                 pulses.end());
    for (std::size_t i = 0; i < world.RootCount(); ++i)
        world.Root(i)->VisitPreOrder(false, [&](const GameObject& o) {
            for (const auto& c : o.Components()) {
                auto* animator = dynamic_cast<Animator*>(c.get());
                if (!animator) continue;
                Style style = StyleOf(*animator);
                // Phases run 0, 2.4, 4.8 radians and so on. The counter never goes down, so
                // removing a figure does not alter the phases of the others.
                if (style == Style::Figure && !figures.count(animator))
                    figures.emplace(animator,
                                    FigureStep{Ref<Animator>(animator), 2.4f * static_cast<float>(figuresSeen++)});
                if (style == Style::Pulse && std::none_of(pulses.begin(), pulses.end(),
                                                          [&](const Ref<Animator>& p) { return p.Raw() == animator; }))
                    pulses.emplace_back(animator);
                if (style != Style::GarageDoor || !animator->IsTriggerSet(kOpen)) continue;
                animator->ConsumeTrigger(kOpen);
                const double now = world.Time();
                auto it = std::find_if(doors.begin(), doors.end(),
                                       [&](const DoorCycle& d) { return d.animator.Raw() == animator; });
                if (it == doors.end()) {
                    doors.push_back({Ref<Animator>(animator), now});
                    continue;
                }
                // Opening again while still open: stay open from the same height instead of jumping.
                float open = DoorOpenness(now - it->start);
                // A door triggered during its hold has openness 1, so its start becomes now − 0.2
                // and the full 0.6 s hold begins afresh.
                it->start = now - static_cast<double>(open) * kDoorOpening;
            }
            return true;
        });
}

// A door counts as busy through its hold too, up to the same limit after which Process drops the
// cycle. A figure with both "Walk" and "Sit" set holds a still pose and does not count.
double ProceduralAnimation::QuietFor() const {
    for (const DoorCycle& d : doors)
        if (d.animator.Alive() && world.Time() - d.start <= kDoorOpening + kDoorOpenHold + kDoorClosing) return 0.0;
    for (const auto& [raw, step] : figures) {
        if (!step.animator.Alive()) continue;
        const Animator& a = *step.animator.Raw();
        if (a.GetBool(kWalk) && !a.GetBool(kSit) && a.gameObject->ActiveInHierarchy()) return 0.0;
    }
    for (const Ref<Animator>& p : pulses)
        if (p.Alive() && p.Raw()->gameObject->ActiveInHierarchy()) return 0.0;
    return kForever;
}

// The pointer refers into the doors vector, so it must not be kept across a Process call, which
// may erase or add entries.
const ProceduralAnimation::DoorCycle* ProceduralAnimation::FindCycle(const Animator& animator) const {
    for (const auto& d : doors)
        if (d.animator.Raw() == &animator && d.animator.Alive()) return &d;
    return nullptr;
}

// Wrapping by a full turn leaves the sine and cosine unchanged: 7.2 becomes about 0.92. A figure
// that Process has not met yet gets 0.
float ProceduralAnimation::Phase(const Animator& animator) const {
    auto it = figures.find(&animator);
    return it == figures.end() ? 0.0f : std::fmod(it->second.phase, glm::two_pi<float>());
}

// An object with its own Animator is posed by that alone: every style returns, so its name is not
// tested for a limb.
glm::mat4 ProceduralAnimation::PoseOf(const GameObject& object) const {
    if (const auto* animator = object.GetComponent<Animator>()) {
        switch (StyleOf(*animator)) {
            case Style::Figure:
                return FigurePose(animator->GetBool(kWalk), animator->GetBool(kSit), world.Time(), Phase(*animator));
            case Style::GarageDoor: {
                const DoorCycle* cycle = FindCycle(*animator);
                return cycle ? DoorPose(DoorOpenness(world.Time() - cycle->start)) : glm::mat4(1.0f);
            }
            case Style::Pulse:
                return PulsePose(world.Time());
            case Style::None:
                return glm::mat4(1.0f);
        }
    }
    Limb limb = LimbOf(object.name);
    if (limb == Limb::None) return glm::mat4(1.0f);
    // Only the direct parent is asked, so a limb nested deeper is not swung. Using the parent's
    // flags and phase keeps the limbs in step with the body.
    const GameObject* parent = object.Parent();
    const auto* animator = parent ? parent->GetComponent<Animator>() : nullptr;
    if (!animator || StyleOf(*animator) != Style::Figure) return glm::mat4(1.0f);
    return LimbPose(limb, animator->GetBool(kWalk), animator->GetBool(kSit), world.Time(), Phase(*animator));
}

}  // namespace Engine
