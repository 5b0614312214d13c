/*
 * Turns a tap on a locked slot into an unlock in two steps: the tap only posts the event acquired
 * on enabling, and the callback bound to that event adds the slot to the parking row and swaps its
 * look.
 */
#include "game/vehicles/ParkingSlots.h"

#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/bridge/AdEventUtils.h"
#include "game/flow/GameManager.h"
#include "game/vehicles/ParkingManager.h"
#include "services/AdEventManager.h"
#include "services/AutoEvent.h"

#include <algorithm>

namespace Lumo::Scripts {

void ParkingSlots::Start() {
    enterPoint = transform->GetChild(0);
    stopPoint = transform->GetChild(1);
}

void ParkingSlots::OnEnable() {
    unlockSlot = AdEvent::AdEventManager::AcquireEvent(*this, [this] { UnlockSlot_Callback(); });
}

void ParkingSlots::OnDisable() {
    if (unlockSlot) unlockSlot->Release();
    // Clearing the pointer makes a repeated disable skip the release.
    unlockSlot.reset();
}

void ParkingSlots::OnMouseDown() {
    auto* pointer = GetWorld().GetSystem<Engine::PointerInput>();
    if (GameManager::instance->gameOver || (pointer && pointer->IsPointerOverUI())) return;
    if (GetWorld().Find("PowerUps/Panel")) {
        AdEventUtils::Log(AdEventUtils::SetColor("Point reject", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)));
        return;
    }
    if (locked->ActiveInHierarchy()) CheckLockStatus();
}

void ParkingSlots::CheckLockStatus() { AdEventUtils::PostEvent(unlockSlot); }

void ParkingSlots::UnlockSlot_Callback() {
    auto& slots = ParkingManager::instance->slots;
    // A callback that comes again finds the slot listed and leaves the row as it is, so the slot
    // is not added twice.
    if (std::find(slots.begin(), slots.end(), Engine::Ref<ParkingSlots>(this)) == slots.end()) {
        slots.push_back(this);
        locked->SetActive(false);
        normal->SetActive(true);
    }
    Engine::Log::Write("Added Slot");
}

}  // namespace Lumo::Scripts
