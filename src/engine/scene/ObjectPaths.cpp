/*
 * Turns scene objects into printable paths and paths back into objects. UniquePath and both
 * resolvers share one numbering rule: Segment writes "Name#k" in sibling order and Pick counts the
 * same order back. Paths are worked out from the current tree, so renaming, adding or removing
 * same-named siblings can change them.
 */
#include "engine/scene/ObjectPaths.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <charconv>

namespace Engine {

namespace {

// The result holds at least one part, even for an empty path, which lets Resolve read parts[0]
// unchecked. A trailing slash adds an empty last part.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

GameObject* Pick(const std::vector<GameObject*>& candidates, const std::string& segment) {
    // An exact name wins first, so an object really called "Car#1" is found before the second
    // "Car".
    for (GameObject* c : candidates)
        if (c->name == segment) return c;
    auto hash = segment.rfind('#');
    if (hash == std::string::npos || hash + 1 == segment.size()) return nullptr;
    std::size_t wanted = 0;
    const char* first = segment.data() + hash + 1;
    const char* last = segment.data() + segment.size();
    auto [end, ec] = std::from_chars(first, last, wanted);
    if (ec != std::errc() || end != last) return nullptr;
    const std::string name = segment.substr(0, hash);
    // The count drops only on a name match: for "Car#1" among Car, Bus, Car it goes from 1 to 0 at
    // the first Car, and the last one is returned.
    for (GameObject* c : candidates)
        if (c->name == name && wanted-- == 0) return c;
    return nullptr;
}

std::vector<GameObject*> ChildrenOf(const GameObject& o) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) out.push_back(o.Child(i));
    return out;
}

std::string Segment(const GameObject& o, const std::vector<GameObject*>& siblings) {
    std::size_t same = 0, index = 0;
    for (GameObject* s : siblings) {
        if (s->name != o.name) continue;
        if (s == &o) index = same;
        ++same;
    }
    return same > 1 ? o.name + "#" + std::to_string(index) : o.name;
}

}  // namespace

std::string ObjectPaths::UniquePath(const GameObject& object) {
    const GameObject* p = object.Parent();
    std::string seg = Segment(object, p ? ChildrenOf(*p) : object.GetWorld().Roots());
    return p ? UniquePath(*p) + "/" + seg : seg;
}

GameObject* ObjectPaths::Resolve(const std::vector<GameObject*>& roots, const std::string& path) {
    auto parts = Split(path);
    GameObject* current = Pick(roots, parts[0]);
    for (std::size_t i = 1; current && i < parts.size(); ++i) current = Pick(ChildrenOf(*current), parts[i]);
    return current;
}

GameObject* ObjectPaths::ResolveBelow(GameObject& from, const std::string& path) {
    if (path.empty() || path == ".") return &from;
    GameObject* current = &from;
    for (const auto& part : Split(path)) {
        if (part == "." || part.empty()) continue;
        if (part == "..") {
            current = current->Parent();
        } else {
            current = Pick(ChildrenOf(*current), part);
        }
        // Going up from a root gives null, which must end the walk before the next part
        // dereferences it.
        if (!current) return nullptr;
    }
    return current;
}

}  // namespace Engine
