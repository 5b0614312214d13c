#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;

/// Unique, printable paths of scene objects, as the driver prints and accepts them.
///
/// A path is the "/"-separated names from a root. Where siblings share a name, each of them is
/// written "Name#k", k counting from 0 among the siblings of that name, so every path names one
/// object; a plain name still finds the first of them.
class ObjectPaths {
public:
    /// The unique path of `object`.
    static std::string UniquePath(const GameObject& object);
    /// Finds an object, shown or hidden, among `roots` by a unique or plain path.
    static GameObject* Resolve(const std::vector<GameObject*>& roots, const std::string& path);
    /// Finds a descendant of `from` by a relative path ("" names `from` itself).
    static GameObject* ResolveBelow(GameObject& from, const std::string& path);
};

}  // namespace Engine
