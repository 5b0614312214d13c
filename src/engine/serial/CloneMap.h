#pragma once

#include <unordered_map>

namespace Engine {

class Component;
class GameObject;

/// Pairs each object and component of a cloned subtree with its copy, so that references inside
/// the subtree can be pointed at the copy while references outside it stay as they are.
struct CloneMap {
    /// Original object → copy.
    std::unordered_map<const GameObject*, GameObject*> objects;
    /// Original component → copy.
    std::unordered_map<const Component*, Component*> components;
};

}  // namespace Engine
