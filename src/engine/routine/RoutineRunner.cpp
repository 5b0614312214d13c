#include "engine/routine/RoutineRunner.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

namespace {
// Game time is a running sum of frame steps; a wait of exactly 1 s at 120 frames per second must
// end on the 120th frame even when the sum comes out a hair short. A microsecond is far below
// any frame step.
constexpr double TimeSlack = 1e-6;
}  // namespace

RoutineRunner::RoutineRunner(World& w) : world(w) {}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineRunner::StartCoroutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.gameObject || !owner.gameObject->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (owner.gameObject ? owner.gameObject->name : std::string("?")) + "' is inactive");
        return {};
    }
    Entry entry;
    entry.handle = routine.Release();
    entry.owner = Ref<Component>(&owner);
    entry.state = std::make_shared<RoutineState>();
    RoutineHandle result(entry.state);
    entries.push_back(std::move(entry));
    ++depth;
    Step(entries.size() - 1);
    --depth;
    if (depth == 0) Compact();
    return result;
}

void RoutineRunner::Step(std::size_t index) {
    Routine::Handle h = entries[index].handle;
    Component* owner = entries[index].owner.Raw();
    entries[index].executing = true;
    // Mutable: the web toolchain's coroutine_handle has no const resume().
    const std::function<void()> resume = [h]() mutable {
        h.resume();
        if (h.promise().error) {
            std::exception_ptr error = h.promise().error;
            h.promise().error = nullptr;
            std::rethrow_exception(error);
        }
    };
    const bool ok = world.Guard(owner, "coroutine", resume);
    // The step may have started other routines, so the vector may have moved.
    Entry& e = entries[index];
    e.executing = false;
    if (!ok || h.done() || !e.state->running) {
        End(e);
        return;
    }
    e.waitFrame = world.FrameCount();
    e.resumeAt = world.Time() + (h.promise().wait.nextFrame ? 0.0 : h.promise().wait.seconds);
}

void RoutineRunner::End(Entry& entry) {
    entry.state->running = false;
    // A routine cannot be destroyed while its own step is on the stack; Step ends it afterwards.
    if (entry.executing || !entry.handle) return;
    entry.handle.destroy();
    entry.handle = nullptr;
}

void RoutineRunner::StopCoroutine(const RoutineHandle& handle) {
    if (!handle.Running()) return;
    for (Entry& e : entries)
        if (e.state == handle.State()) {
            End(e);
            break;
        }
    if (depth == 0) Compact();
}

void RoutineRunner::StopAllCoroutines(const Component& owner) {
    for (Entry& e : entries)
        if (e.owner.Raw() == &owner) End(e);
    if (depth == 0) Compact();
}

void RoutineRunner::EndWhere(const GameObject& object) {
    for (Entry& e : entries) {
        const Component* c = e.owner.Raw();
        if (e.handle && c && c->gameObject == &object) End(e);
    }
    if (depth == 0) Compact();
}

void RoutineRunner::OnHidden(GameObject& object) { EndWhere(object); }

void RoutineRunner::OnDestroyed(GameObject& object) { EndWhere(object); }

std::size_t RoutineRunner::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.state->running; }));
}

void RoutineRunner::Process(double) {
    ++depth;
    const std::int64_t frame = world.FrameCount();
    const double now = world.Time();
    // Routines started during this pass wait for a later frame, so an index walk over the
    // growing list is enough.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.handle || !e.state->running || e.executing) continue;
        if (e.waitFrame >= frame || now + TimeSlack < e.resumeAt) continue;
        if (!e.owner.Alive()) {
            End(e);
            continue;
        }
        Step(i);
    }
    --depth;
    if (depth == 0) Compact();
}

double RoutineRunner::QuietFor() const {
    double quiet = kForever;
    for (const Entry& e : entries)
        if (e.handle && e.state->running) quiet = std::min(quiet, e.resumeAt - world.Time());
    return std::max(quiet, 0.0);
}

void RoutineRunner::Compact() {
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

RoutineHandle StartCoroutine(Component& owner, Routine routine) {
    return owner.GetWorld().System<RoutineRunner>().StartCoroutine(owner, std::move(routine));
}

void StopCoroutine(const Component& owner, const RoutineHandle& handle) {
    owner.GetWorld().System<RoutineRunner>().StopCoroutine(handle);
}

void StopAllCoroutines(const Component& owner) { owner.GetWorld().System<RoutineRunner>().StopAllCoroutines(owner); }

}  // namespace Engine
