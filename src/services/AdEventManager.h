#pragma once

#include "engine/scene/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class World;
}

namespace AdEvent {

class AutoEvent;

/// The registry of live reward events, kept on its own object across scene loads.
///
/// `AcquireEvent` files a new event under its id and registers the id with the advert-result
/// receiver, so a reward reported under that id runs the event's action. The registry is made on
/// first use in each world. When its object becomes inactive, every live event is released and the
/// registry is emptied.
class AdEventManager : public Engine::Component {
public:
    /// A new registered reward event running `action` on behalf of `owner` whenever its reward is
    /// earned; the action does not run now.
    static std::shared_ptr<AutoEvent> AcquireEvent(Engine::Component& owner, std::function<void()> action);
    /// The registry of `world`, made (on an object kept across scene loads) when missing.
    static AdEventManager& Registry(Engine::World& world);

    /// Number of live events.
    std::size_t LiveCount() const { return events.size(); }
    /// Whether the event with this id is live.
    bool IsLive(const std::string& id) const { return events.count(id) > 0; }

    /// Releases every live event.
    void OnDisable() override;

private:
    friend class AutoEvent;

    void Remove(const std::string& id);
    static std::string NewEventId();

    std::map<std::string, std::shared_ptr<AutoEvent>> events;
};

}  // namespace AdEvent
