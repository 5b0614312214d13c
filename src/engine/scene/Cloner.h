#pragma once

#include <memory>

namespace Engine {

class GameObject;
class World;
struct CloneMap;

/// Deep copy of an object subtree for Instantiate: objects, transforms, active flags and every
/// declared component field, with references into the subtree pointed at the copy.
class Cloner {
public:
    /// A detached copy of `original` belonging to `world`; no hook has run on it yet.
    static std::unique_ptr<GameObject> Clone(const GameObject& original, World& world);

private:
    static std::unique_ptr<GameObject> CopyStructure(const GameObject& src, World& world, CloneMap& map);
};

}  // namespace Engine
