#include "engine/ui/UiLayoutSystem.h"

#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// Last of the frame, after contacts have run their hooks.

void UiLayoutSystem::Process(double) {
    if (auto* ui = world.GetSystem<UiSystem>()) ui->RebuildLayouts();
}

}  // namespace Engine
