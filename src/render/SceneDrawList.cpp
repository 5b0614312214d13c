#include "render/SceneDrawList.h"

#include "engine/camera/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/ProceduralAnimation.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition) * glm::toMat4(t.localRotation);
    return glm::scale(m, t.localScale);
}

/// `model` with its rotation taken out: the same position, each axis keeping its length.
glm::mat4 Upright(const glm::mat4& model) {
    glm::mat4 m(1.0f);
    for (int i = 0; i < 3; ++i) m[i][i] = glm::length(glm::vec3(model[i]));
    m[3] = model[3];
    return m;
}

}  // namespace

std::size_t SceneDrawList::InstanceCount() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < kMeshKinds; ++k) n += opaque[k].size() + translucent[k].size();
    return n;
}

void SceneDrawList::Build(World& world, const ProceduralAnimation* animation) {
    for (auto& v : opaque) v.clear();
    for (auto& v : translucent) v.clear();
    shadows.clear();
    labels.clear();
    sprites.clear();
    canvases.clear();
    // Field by field: a fresh LightSettings is a component with a life record of its own to allocate.
    static const LightSettings defaults;
    auto take = [&](const LightSettings& l) {
        light.direction = l.direction;
        light.lightColor = l.lightColor;
        light.ambientColor = l.ambientColor;
        light.shadowStrength = l.shadowStrength;
        light.groundHeight = l.groundHeight;
        light.clearColor = l.clearColor;
    };
    take(defaults);
    lightFound = false;
    camera = Camera::Main(world);

    // The light gives the ground height before shadows are placed, so find it first.
    for (std::size_t i = 0; i < world.RootCount() && !lightFound; ++i) {
        if (auto* l = world.Root(i)->GetComponentInChildren<LightSettings>()) {
            take(*l);
            lightFound = true;
        }
    }
    for (std::size_t i = 0; i < world.RootCount(); ++i)
        if (world.Root(i)->ActiveInHierarchy()) Visit(*world.Root(i), glm::mat4(1.0f), animation);

    if (auto* ui = world.GetSystem<UiSystem>()) {
        ui->CanvasesTopmostFirst(canvases);
        std::reverse(canvases.begin(), canvases.end());
    }
}

void SceneDrawList::Visit(const GameObject& object, const glm::mat4& parent, const ProceduralAnimation* animation) {
    glm::mat4 model = parent * LocalMatrix(object.transform);
    if (animation) model = model * animation->PoseOf(object);
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (dynamic_cast<Canvas*>(component)) return;  // the UI pass draws the whole canvas
        if (auto* r = dynamic_cast<MeshRenderer*>(component)) {
            if (!r->enabled) continue;
            glm::vec4 color = r->Color();
            auto kind = static_cast<std::size_t>(r->mesh);
            if (kind >= kMeshKinds) continue;
            (color.w < 0.999f ? translucent : opaque)[kind].push_back({model, color});
            if (r->castShadow) AddShadow(r->mesh, model);
        } else if (auto* t = dynamic_cast<Text*>(component)) {
            labels.push_back({t, model});
        } else if (auto* s = dynamic_cast<SpriteRenderer*>(component)) {
            if (s->enabled && s->sprite && !s->sprite->file.empty())
                sprites.push_back({s, s->upright ? Upright(model) : model});
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject* child = object.Child(i);
        if (child->ActiveSelf()) Visit(*child, model, animation);
    }
}

void SceneDrawList::AddShadow(MeshKind kind, const glm::mat4& model) {
    const glm::vec3 centre(model[3]);
    // Footprint of the unit shape: the capsule is half as wide as the others.
    const float half = kind == MeshKind::Capsule ? 0.25f : 0.5f;
    ShadowBlob b;
    glm::vec3 dir = light.direction;
    float height = std::max(centre.y - light.groundHeight, 0.0f);
    glm::vec2 drift(0.0f);
    // Lean the patch a little away from the light, more for things higher up.
    if (dir.y < -0.05f) drift = glm::vec2(dir.x, dir.z) / -dir.y * height * 0.4f;
    b.center = glm::vec2(centre.x, centre.z) + drift;
    b.axisX = glm::vec2(model[0].x, model[0].z) * half * 1.5f;
    b.axisZ = glm::vec2(model[2].x, model[2].z) * half * 1.5f;
    // Keep thin parts that stand upright (a pole, a flag) from casting a line.
    const float minimum = 0.05f;
    if (glm::length(b.axisX) < minimum) b.axisX = glm::vec2(minimum, 0.0f);
    if (glm::length(b.axisZ) < minimum) b.axisZ = glm::vec2(0.0f, minimum);
    b.strength = light.shadowStrength / (1.0f + 0.3f * height);
    shadows.push_back(b);
}

}  // namespace Engine
