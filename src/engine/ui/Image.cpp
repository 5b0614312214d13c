/*
 * Registers the image's stored fields by name in one chained call.
 */
#include "engine/ui/Image.h"

#include "engine/scene/Fields.h"

namespace Engine {

void Image::DeclareFields(Fields<Image>& f) {
    f.Add("sprite", &Image::sprite).Add("color", &Image::color).Add("raycastTarget", &Image::raycastTarget);
}

}  // namespace Engine
