#pragma once

#include <functional>
#include <vector>

namespace Engine {

class Component;

/// A list of listeners that a UI element calls when something happens to it (a button's click).
///
/// Listeners run in the order they were added, each through World::Guard on behalf of the owning
/// component, so one failing listener is logged and the others still run. Listeners added or
/// removed while the event is being invoked take effect from the next invocation.
class UiEvent {
public:
    /// An event raised by `owner`; `what` names it in the log line of a failing listener.
    UiEvent(const Component* owner, const char* what) : owner(owner), what(what) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    /// Adds a listener at the end.
    void AddListener(std::function<void()> listener);
    /// Removes every listener added in code.
    void RemoveAllListeners();
    /// Number of listeners.
    std::size_t ListenerCount() const { return listeners.size(); }
    /// Calls every listener once.
    void Invoke();

private:
    const Component* owner;
    const char* what;
    std::vector<std::function<void()>> listeners;
};

}  // namespace Engine
