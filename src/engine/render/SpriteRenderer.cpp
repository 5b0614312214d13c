/*
 * Names the sprite fields that ComponentRegistry::Register collects when the class is registered
 * and Cloner later copies one by one.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Fields.h"

namespace Engine {

void SpriteRenderer::DeclareFields(Fields<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::sprite)
        .Add("color", &SpriteRenderer::color)
        .Add("upright", &SpriteRenderer::upright)
        .Add("enabled", &SpriteRenderer::enabled);
}

}  // namespace Engine
