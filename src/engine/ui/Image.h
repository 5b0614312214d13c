#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

#include <glm/glm.hpp>
#include <memory>

namespace Engine {

template <typename C>
class Fields;

/// A picture on a canvas: a sprite stretched over the object's rectangle, tinted by `color`
/// (no sprite draws a plain rectangle of the colour).
///
/// With `raycastTarget` on (the default) the image takes pointer input: it catches presses for
/// the buttons and scroll areas at or above it and hides what lies below it, even when it is
/// fully transparent, and the pointer over it counts as over the UI.
class Image : public Component {
public:
    /// The picture; null for a plain rectangle.
    std::shared_ptr<Sprite> sprite;
    /// Tint multiplied with the picture (straight alpha).
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether the image takes pointer input.
    bool raycastTarget = true;

    /// Declares the stored fields.
    static void DeclareFields(Fields<Image>& f);
};

}  // namespace Engine
