#pragma once

#include <string>

namespace Engine {

class GameObject;

/// Turns object references into the unique paths the driver prints and accepts.
class DumpContext {
public:
    virtual ~DumpContext() = default;
    /// Unique path of a living object (templates are named "template/Name").
    virtual std::string PathOf(const GameObject& object) const = 0;
};

}  // namespace Engine
