#pragma once

namespace Lumo::Tests {

/// Counts the heap allocations of the test or benchmark program it is linked into.
///
/// Its source replaces the global operator new, so every allocation of that program, the game's
/// included, goes through the count (aligned allocations are left to the runtime, uncounted). A
/// test or benchmark that promises a steady state without allocations reads the count before and
/// after and compares.
class AllocationCounter {
public:
    /// Allocations made so far by the whole program.
    static long long Count();
};

}  // namespace Lumo::Tests
