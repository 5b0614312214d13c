/*
 * Picks out a ground plane whose colour can fill the whole frame, and works out lit colours on the
 * CPU. Find first tests each opaque plane on its own (level, facing up, filling the view) and then
 * compares its height with the rest of the draw list. The boxes it is given must be in mesh kind
 * order, one BoxOf result per kind. Nothing is kept between calls.
 */
#include "render/Backdrop.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

namespace Engine {

namespace {

constexpr std::size_t kPlane = static_cast<std::size_t>(MeshKind::Plane);

/// The lowest height of the box `box` placed by `model`.
float LowestOf(const glm::mat4& model, const Backdrop::Box& box) {
    // All eight corners are tried, because a rotation can make any of them the lowest.
    float lowest = 1e30f;
    for (float x : {box.min.x, box.max.x})
        for (float y : {box.min.y, box.max.y})
            for (float z : {box.min.z, box.max.z}) lowest = std::min(lowest, (model * glm::vec4(x, y, z, 1.0f)).y);
    return lowest;
}

// Casts a ray through each corner of the screen and requires it to hit the plane inside its edges.
// Four rays are enough because the plane and the view's footprint on it are both convex. The
// height comes from the translation alone, so Find checks first that the plane is level.
bool CoversView(const glm::mat4& model, const glm::mat4& viewProj) {
    const glm::mat4 unproject = glm::inverse(viewProj);
    const glm::mat4 toLocal = glm::inverse(model);
    const float height = model[3].y;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            glm::vec4 nearPoint = unproject * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 farPoint = unproject * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
            // Looking down onto it, and meeting it between the near and far planes.
            if (!(b.y < a.y)) return false;
            // With the near point at height 10, the far point at -30 and the plane at 0, t is -10
            // / -40 = 0.25.
            const float t = (height - a.y) / (b.y - a.y);
            if (t < 0.0f || t > 1.0f) return false;
            const glm::vec4 local = toLocal * glm::vec4(glm::mix(a, b, t), 1.0f);
            if (std::abs(local.x) > 0.5f || std::abs(local.z) > 0.5f) return false;
        }
    return true;
}

}  // namespace

Backdrop::Box Backdrop::BoxOf(const MeshData& mesh) {
    // The box starts inside out so that the first vertex sets both ends; a mesh without vertices
    // keeps min above max.
    Box box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const MeshVertex& v : mesh.vertices) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
    }
    return box;
}

std::optional<std::size_t> Backdrop::Find(const SceneDrawList& list, const glm::mat4& viewProj, const Boxes& boxes) {
    const auto& planes = list.opaque[kPlane];
    for (std::size_t candidate = 0; candidate < planes.size(); ++candidate) {
        const glm::mat4& model = planes[candidate].model;
        // The inverse transpose keeps the normal at right angles to the plane under uneven
        // scaling.
        const glm::vec3 up = glm::inverseTranspose(glm::mat3(model))[1];
        // Level to within a thousandth of a unit across, facing up.
        float lowest = 1e30f, highest = -1e30f;
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const float y = (model * glm::vec4(x, 0.0f, z, 1.0f)).y;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        if (!(up.y > 0.0f) || highest - lowest > 1e-3f || !CoversView(model, viewProj)) continue;
        const float height = highest;
        bool below = list.light.groundHeight + 0.01f > height;
        for (const auto* groups : {&list.opaque, &list.translucent})
            for (std::size_t k = 0; below && k < groups->size(); ++k)
                for (std::size_t i = 0; below && i < (*groups)[k].size(); ++i) {
                    if (groups == &list.opaque && k == kPlane && i == candidate) continue;
                    const float lowest = LowestOf((*groups)[k][i].model, boxes[k]);
                    // Another plane at the same height would compete at equal depth, so it rules
                    // the candidate out; a solid shape may rest exactly on it.
                    below = k == kPlane ? lowest > height : lowest >= height;
                }
        for (std::size_t i = 0; below && i < list.labels.size(); ++i) below = list.labels[i].model[3].y > height;
        for (std::size_t i = 0; below && i < list.sprites.size(); ++i) below = list.sprites[i].model[3].y > height;
        if (below) return candidate;
    }
    return std::nullopt;
}

glm::vec3 Backdrop::ToLight(const LightSettings& light) {
    const glm::vec3 toLight = -light.direction;
    // Normalizing a zero vector would divide by zero, hence the length test.
    return glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 Backdrop::Lit(const glm::vec4& color, const glm::vec3& normal, const LightSettings& light) {
    const float direct = std::max(glm::dot(normal, ToLight(light)), 0.0f);
    // The ambient factor is 1.15 for a normal pointing up, 0.975 sideways and 0.8 down.
    const float sky = 0.8f + 0.35f * (normal.y * 0.5f + 0.5f);
    return glm::vec3(color) * (light.ambientColor * sky + light.lightColor * direct) * color.w;
}

}  // namespace Engine
