#pragma once

#include "engine/scene/Component.h"
#include "services/AdEventManager.h"
#include "services/AutoEvent.h"

#include <memory>

// An owner of a reward event as the game's owners behave: it acquires its event when its object
// becomes active and releases it when the object becomes inactive, and counts its rewards.
class RewardOwner : public Engine::Component {
public:
    std::shared_ptr<AdEvent::AutoEvent> reward;
    int earned = 0;
    // Counts the rewards outside the owner too, for tests in which the owner goes away.
    int* tally = nullptr;

    void OnEnable() override {
        reward = AdEvent::AdEventManager::AcquireEvent(*this, [this] {
            ++earned;
            if (tally) ++*tally;
        });
    }
    void OnDisable() override { reward->Release(); }
};
