#pragma once

#include <limits>

namespace Engine {

class GameObject;
class World;

/// Steps of a frame, in the order the world runs them. Starting components runs between
/// Input and Routines; end-of-frame work (scene loads, deferred destruction) follows Contacts.
enum class FramePhase { Input, Routines, Tweens, Contacts };

/// A per-frame service of the world (routines, tweens, contacts, input).
///
/// Systems are created once per world, run in their phase every frame, and are told when
/// objects are hidden or destroyed so they can drop what belongs to them.
class FrameSystem {
public:
    /// What QuietFor returns when nothing is scheduled at all.
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~FrameSystem() = default;
    /// Runs the system's share of one frame of `dt` seconds.
    virtual void Process(double dt) = 0;
    /// Seconds from now (game and real time advance alike) in which the system, without new
    /// input, changes nothing that is drawn and runs no game code: 0 when it needs the next
    /// frame, kForever when it waits for nothing. The frame loop sleeps through that span. A
    /// system that cannot tell keeps the default, 0, so the loop never sleeps through its work.
    virtual double QuietFor() const { return 0.0; }
    /// An object (and so its subtree) stopped being shown.
    virtual void OnHidden(GameObject& object) { (void)object; }
    /// An object is about to be destroyed.
    virtual void OnDestroyed(GameObject& object) { (void)object; }
};

}  // namespace Engine
