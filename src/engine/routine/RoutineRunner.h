#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Component;
class World;

/// Runs the timed routines of a world (phase Routines).
///
/// A routine runs on behalf of a component: its first step runs inside `StartCoroutine`, each
/// later step on the first frame after its wait has elapsed (counted in game seconds; a wait of
/// 0 s or `NextFrame` resumes on the next frame, never in the frame of the wait). Routines run
/// in the order they were started. They end when they return, when stopped, when their object
/// is deactivated or destroyed, or when an error escapes a step (it is logged naming the
/// component). Stopping a routine from inside its own step is safe: it ends at its next wait.
class RoutineRunner : public FrameSystem {
public:
    /// Creates the runner of `world`.
    explicit RoutineRunner(World& world);
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// Starts `routine` on `owner` and runs its first step now; an inactive owner starts nothing
    /// (an error is logged) and gets an empty handle.
    RoutineHandle StartCoroutine(Component& owner, Routine routine);
    /// Stops the named routine; empty or finished handles are ignored.
    void StopCoroutine(const RoutineHandle& handle);
    /// Stops every routine started on `owner`.
    void StopAllCoroutines(const Component& owner);
    /// Number of routines still running.
    std::size_t RunningCount() const;

    /// Resumes the routines whose waits have elapsed.
    void Process(double dt) override;
    /// Until the earliest wait of a running routine ends (0 for one waiting for the next frame).
    double QuietFor() const override;
    /// Ends the routines of components on a hidden object.
    void OnHidden(GameObject& object) override;
    /// Ends the routines of components on a destroyed object.
    void OnDestroyed(GameObject& object) override;

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        std::shared_ptr<RoutineState> state;
        std::int64_t waitFrame = 0;
        double resumeAt = 0.0;
        bool executing = false;
    };

    void Step(std::size_t index);
    void End(Entry& entry);
    void EndWhere(const GameObject& object);
    void Compact();

    World& world;
    std::vector<Entry> entries;
    int depth = 0;
};

/// Starts `routine` on `owner` through its world's runner (see RoutineRunner::StartCoroutine).
RoutineHandle StartCoroutine(Component& owner, Routine routine);
/// Stops the named routine of `owner`'s world.
void StopCoroutine(const Component& owner, const RoutineHandle& handle);
/// Stops every routine started on `owner`.
void StopAllCoroutines(const Component& owner);

}  // namespace Engine
