#include "engine/scene/FrameOrder.h"

#include <algorithm>

namespace Engine {

const std::vector<FrameSlot>& FrameOrder::Slots() {
    static const std::vector<FrameSlot> slots = [] {
        std::vector<FrameSlot> table{
            // The bot taps before the pointer reads this frame's presses, as a finger would.
            {"BotPlayer", FramePhase::Input, -10},
            {"PointerInput", FramePhase::Input, 0},
            {"UiSystem", FramePhase::Input, 10},
            {"RoutineRunner", FramePhase::Routines, 0},
            {"Tweens", FramePhase::Tweens, 0},
            {"ParticleEffectSystem", FramePhase::Tweens, 100},
            {"PublisherServices", FramePhase::Tweens, 200},
            {"Physics", FramePhase::Contacts, 0},
            {"Audio", FramePhase::Contacts, 100},
            // The aid's symbols follow the colours every earlier step of the frame may change.
            {"ColorSymbolsSystem", FramePhase::Contacts, 500},
            // Layout and the drawn poses follow every move of the frame.
            {"UiLayoutSystem", FramePhase::Contacts, 1000},
            {"ProceduralAnimation", FramePhase::Contacts, 2000},
        };
        std::stable_sort(table.begin(), table.end(), [](const FrameSlot& a, const FrameSlot& b) {
            return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
        });
        return table;
    }();
    return slots;
}

const FrameSlot* FrameOrder::Find(const std::string& system) {
    for (const FrameSlot& slot : Slots())
        if (slot.system == system) return &slot;
    return nullptr;
}

}  // namespace Engine
