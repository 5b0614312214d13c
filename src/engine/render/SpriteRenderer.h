#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

#include <glm/glm.hpp>
#include <memory>

namespace Engine {

template <typename C>
class Fields;

/// Draws a sprite in the world as a flat square lying on its object's ground plane, face up.
///
/// The square is one unit wide along the object's x and z axes (the transform's scale gives its
/// size) and sits on the object's origin; the picture's top edge points along +z. It is drawn
/// after the shapes, depth-tested like world labels, tinted by `color`. With `upright` set the
/// square keeps the world's axes whatever its parents' rotation, so a symbol on a turning
/// vehicle or a walking figure stays the right way up on the screen. Shown objects with `enabled`
/// set and a sprite with a picture are drawn.
class SpriteRenderer : public Component {
public:
    /// The picture drawn (null: nothing).
    std::shared_ptr<Sprite> sprite;
    /// Straight-alpha tint multiplied with the picture.
    glm::vec4 color{1.0f};
    /// Whether the square ignores its parents' rotation.
    bool upright = true;
    /// Whether the sprite is drawn at all.
    bool enabled = true;

    /// Declares the stored fields.
    static void DeclareFields(Fields<SpriteRenderer>& f);
};

}  // namespace Engine
