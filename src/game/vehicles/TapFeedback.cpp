#include "game/vehicles/TapFeedback.h"

#include "engine/physics/BoxCollider.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Lumo::Scripts {

Engine::Ref<TapFeedback> TapFeedback::instance;

void TapFeedback::Awake() { instance = this; }

void TapFeedback::Start() {
    if (note) note->SetActive(false);
    MarkLastFreeSlot();
}

void TapFeedback::SlotsChanged() {
    if (instance) instance->MarkLastFreeSlot();
}

void TapFeedback::ShowBlocker(Vehicle& blocker) {
    if (!blockerGlow) return;
    Engine::GameObject* glow = GetWorld().Instantiate(*blockerGlow, blocker.transform);
    // The template's frame is one unit square: it takes the box's footprint, a little wider.
    glm::vec3 size(1.0f);
    if (const auto* box = blocker.GetComponent<Engine::BoxCollider>()) size = box->size;
    glow->transform.localPosition = glm::vec3(0.0f);
    glow->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glow->transform.localScale = glm::vec3(size.x + 0.6f, 1.0f, size.z + 0.6f);
}

void TapFeedback::ShowNoFreeSlot(Vehicle& tapped) {
    // A head-shake of the body only: the vehicle itself keeps its heading, which its next exit
    // reads. A vehicle without a body shakes as a struck one does.
    if (tapped.gameObject->ChildCount() == 0) {
        tapped.ShakeVehicle();
    } else {
        // A shake still running ends first, so the new one starts from the body's rest.
        if (shake.Running()) {
            Engine::StopCoroutine(*this, shake);
            if (shaken) shaken->localRotation = shakenRest;
        }
        shaken = &tapped.gameObject->Child(0)->transform;
        shakenRest = shaken->localRotation;
        shake = Engine::StartCoroutine(*this, HeadShake());
    }
    if (!note) return;
    note->SetActive(true);
    hideNote.Kill();
    hideNote = Engine::Tweens::Of(*this).DelayedCall(
        NoteSeconds, [this] { note->SetActive(false); }, this);
}

void TapFeedback::MarkLastFreeSlot() {
    const auto& parking = ParkingManager::instance;
    if (!parking) return;
    int free = 0;
    for (const auto& slot : parking->slots)
        if (slot && !slot->isOccupied) ++free;
    for (const auto& slot : parking->slots) {
        if (!slot) continue;
        if (Engine::Transform* mark = slot->transform->Find(LastFreeMark))
            mark->gameObject->SetActive(free == 1 && !slot->isOccupied);
    }
}

Engine::Routine TapFeedback::HeadShake() {
    // A fixed swing about the vertical axis, fading out: a random shake can start nearly along
    // the other axes and barely turn the body at all.
    double elapsed = 0.0;
    while (elapsed < ShakeSeconds && shaken) {
        const double t = elapsed / ShakeSeconds;
        const float yaw =
            ShakeDegrees * static_cast<float>(std::sin(2.0 * glm::pi<double>() * ShakeSwings * t) * (1.0 - t));
        shaken->localRotation = shakenRest * glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
        co_await Engine::NextFrame();
        elapsed += GetWorld().DeltaTime();
    }
    if (shaken) shaken->localRotation = shakenRest;
}

}  // namespace Lumo::Scripts
