#pragma once

#include <memory>
#include <string>

namespace Engine {

/// Shared record of whether a scene object (or one of its components) still exists.
///
/// Every object and component owns one; references keep a shared copy, so a reference can tell
/// that its target is gone long after the target's memory was released, and can still name it.
struct LifeRecord {
    /// True until the owner is destroyed.
    bool alive = true;
    /// Name of the owning object when it was destroyed (kept for error messages).
    std::string name;
};

using LifeRecordPtr = std::shared_ptr<LifeRecord>;

}  // namespace Engine
