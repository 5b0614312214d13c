#pragma once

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
    virtual ~FrameSystem() = default;
    /// Runs the system's share of one frame of `dt` seconds.
    virtual void Process(double dt) = 0;
    /// An object (and so its subtree) stopped being shown.
    virtual void OnHidden(GameObject& object) { (void)object; }
    /// An object is about to be destroyed.
    virtual void OnDestroyed(GameObject& object) { (void)object; }
};

}  // namespace Engine
