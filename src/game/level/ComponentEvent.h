#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// A multicast list of parameterless methods of scene components: adding appends, removing takes
/// the last entry for the same component and method, raising calls every entry once in the order
/// they were added, synchronously.
///
/// Raising works on a copy of the list, so a callback that adds or removes entries changes only
/// later raises. An entry whose component has been destroyed without removing itself (a world torn
/// down with its scene) is skipped and dropped instead of being called; an error escaping a
/// callback is logged by the engine and the remaining entries still run.
class ComponentEvent {
public:
    /// Names the event in error lines ("OnNewVehArrived").
    explicit ComponentEvent(std::string name) : name(std::move(name)) {}

    /// Appends `method` of `target`.
    template <typename T>
    void Add(T* target, void (T::*method)()) {
        entries.push_back(
            Entry{Engine::Ref<Engine::Component>(target), KeyOf(method), [target, method] { (target->*method)(); }});
    }
    /// Removes the last entry for `method` of `target`; does nothing when there is none.
    template <typename T>
    void Remove(T* target, void (T::*method)()) {
        RemoveLast(static_cast<Engine::Component*>(target), KeyOf(method));
    }
    /// Calls every entry once, in the order they were added.
    void Raise();
    /// Number of entries.
    std::size_t Count() const { return entries.size(); }
    /// True when nobody is subscribed.
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        Engine::Ref<Engine::Component> target;
        std::string method;
        std::function<void()> call;
    };

    template <typename M>
    static std::string KeyOf(M method) {
        return std::string(reinterpret_cast<const char*>(&method), sizeof(method));
    }
    void RemoveLast(const Engine::Component* target, const std::string& method);

    std::string name;
    std::vector<Entry> entries;
};
