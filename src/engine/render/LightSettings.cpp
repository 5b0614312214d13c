/*
 * Ties each lighting value to a text name and a member pointer; a value left off this list would
 * keep its default in a clone.
 */
#include "engine/render/LightSettings.h"

#include "engine/scene/Fields.h"

namespace Engine {

void LightSettings::DeclareFields(Fields<LightSettings>& f) {
    f.Add("direction", &LightSettings::direction)
        .Add("lightColor", &LightSettings::lightColor)
        .Add("ambientColor", &LightSettings::ambientColor)
        .Add("shadowStrength", &LightSettings::shadowStrength)
        .Add("groundHeight", &LightSettings::groundHeight)
        .Add("clearColor", &LightSettings::clearColor);
}

}  // namespace Engine
