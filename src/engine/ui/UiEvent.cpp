#include "engine/ui/UiEvent.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace Engine {

void UiEvent::AddListener(std::function<void()> listener) {
    if (listener) listeners.push_back(std::move(listener));
}

void UiEvent::RemoveAllListeners() { listeners.clear(); }

void UiEvent::Invoke() {
    // A listener may add or remove listeners (a panel closing resets its buttons); this call
    // runs the ones that were there when it began.
    const auto current = listeners;
    for (const auto& listener : current) {
        if (owner && owner->gameObject)
            owner->GetWorld().Guard(owner, what, listener);
        else
            listener();
    }
}

}  // namespace Engine
