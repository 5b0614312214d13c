/*
 * Exposes the corner radius as this component's only stored field.
 */
#include "engine/render/RoundedCorners.h"

#include "engine/scene/Fields.h"

namespace Engine {

void RoundedCorners::DeclareFields(Fields<RoundedCorners>& f) { f.Add("radius", &RoundedCorners::radius); }

}  // namespace Engine
