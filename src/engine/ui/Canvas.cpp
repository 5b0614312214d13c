/*
 * Works out a canvas's scale and rectangle afresh on each call, from the current screen size and
 * its reference resolution.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

glm::vec2 ScreenOf(const Canvas& canvas) {
    // Without an object or a UiSystem, the reference size stands in for the screen.
    if (canvas.gameObject)
        if (auto* ui = canvas.GetWorld().GetSystem<UiSystem>()) return ui->ScreenSize();
    return {UiSystem::kReferenceWidth, UiSystem::kReferenceHeight};
}

}  // namespace

float Canvas::ScaleFactor() const { return UiSystem::CanvasScale(ScreenOf(*this), referenceResolution); }

Rect Canvas::CanvasRect() const { return UiSystem::ScreenRect(ScreenOf(*this), referenceResolution); }

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas never finds itself; without an object it counts as root.
    for (const GameObject* o = gameObject ? gameObject->Parent() : nullptr; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace Engine
