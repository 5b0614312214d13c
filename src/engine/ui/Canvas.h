#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

namespace Engine {

/// The root of a screen layer: everything below it is laid out in canvas reference units and
/// drawn over the 3D scene.
///
/// The canvas covers the whole screen. It is scaled so that the reference area always fits:
/// scale = min(screen width / reference width, screen height / reference height), so on a
/// portrait phone taller than 9:16 the width matches 1080 units and the canvas grows taller than
/// 1920 units (on a wider screen the height matches and the canvas grows wider). Canvas
/// coordinates have y pointing down and put (0, 0) at the top-left corner of the reference area,
/// which is centred on the screen; where the canvas grows beyond it, its rectangle reaches below
/// 0 and beyond the reference size, equally on both sides. On a 1080×1920 screen canvas units
/// are pixels and the canvas is exactly the reference area. Canvases draw in
/// increasing `sortingOrder`, equal orders in scene order (later on top). A Canvas below another
/// Canvas is an ordinary element of the outer one.
class Canvas : public Component {
public:
    /// Size of the design area in reference units (portrait).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// Draw order among canvases; higher draws on top.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    /// The canvas's own rectangle: the whole screen in canvas units.
    Rect CanvasRect() const;
    /// True when no Canvas sits above this one, so it is a screen layer of its own.
    bool IsRootCanvas() const;

    /// Declares the stored fields.
    static void DeclareFields(Fields<Canvas>& f) {
        f.Add("referenceResolution", &Canvas::referenceResolution).Add("sortingOrder", &Canvas::sortingOrder);
    }
};

}  // namespace Engine
