/*
 * Drives the tutorial from one counter, which picks the hand's next point, the next collider and
 * the label text.
 */
#include "game/presentation/Helper.h"

#include "engine/tween/Tweens.h"

namespace Lumo::Scripts {

Engine::Ref<Helper> Helper::instance;

void Helper::Awake() { instance = this; }

void Helper::Start() {
    if (!points.empty()) MoveHandTo(0);
    if (!vehicleColliders.empty()) vehicleColliders[0]->enabled = true;
}

// The label follows the count even when the hand is hidden: with three points and three colliders,
// the third tap fails 3 < 3, hides the hand and still shows `vanTXT`.
void Helper::MoveHand() {
    ++count;
    const auto step = static_cast<std::size_t>(count);
    if (step < points.size() && step < vehicleColliders.size()) {
        MoveHandTo(step);
        vehicleColliders[step]->enabled = true;
    } else {
        handIcon->SetActive(false);
    }
    switch (count) {
        case 1:
            info->SetText(carTXT);
            break;
        case 2:
            info->SetText(busTXT);
            break;
        case 3:
            info->SetText(vanTXT);
            break;
        default:
            break;
    }
}

void Helper::MoveHandTo(std::size_t step) {
    Engine::Tweens::Of(*this).Move(handIcon->transform, points[step]->Position(), HandMoveSeconds);
}

}  // namespace Lumo::Scripts
