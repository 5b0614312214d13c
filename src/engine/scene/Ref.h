#pragma once

#include "engine/scene/DeadReferenceError.h"
#include "engine/scene/LifeRecord.h"

#include <typeinfo>

namespace Engine {

/// A liveness-testable reference to a scene object, a transform or a component.
///
/// A Ref never owns its target. `Alive()` tells whether the target still exists; using a dead
/// or empty Ref through `->` or `*` raises an error naming the object instead of touching freed
/// memory. Comparisons are by identity. T needs a `Life()` member returning its LifeRecordPtr.
template <typename T>
class Ref {
public:
    Ref() = default;
    /// Refers to `target` (may be null for an empty reference).
    Ref(T* target) : ptr(target), life(target ? target->Life() : nullptr) {}  // NOLINT: implicit on purpose
    /// Converts from a reference to a derived type.
    template <typename U>
    Ref(const Ref<U>& other) : ptr(other.Raw()), life(other.Record()) {}  // NOLINT

    /// True when set and the target has not been destroyed.
    bool Alive() const { return ptr != nullptr && life && life->alive; }
    /// True when the reference was set at all (alive or not).
    bool IsSet() const { return ptr != nullptr; }
    /// Same as Alive(), so that `if (ref)` reads as "is there a living target".
    explicit operator bool() const { return Alive(); }

    /// The target; raises when it is gone or was never set.
    T* Get() const {
        if (!ptr) throw NullReferenceError(ReadableTypeName(typeid(T)));
        if (!life || !life->alive) throw DeadReferenceError(life ? life->name : "?");
        return ptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// The stored pointer without any check (for identity tests and containers only).
    T* Raw() const { return ptr; }
    /// The shared life record of the target.
    const LifeRecordPtr& Record() const { return life; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr == b.ptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.ptr == b; }

private:
    T* ptr = nullptr;
    LifeRecordPtr life;
};

}  // namespace Engine
