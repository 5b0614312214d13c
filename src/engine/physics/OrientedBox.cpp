#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Slack on the edge-axis terms: when two edges are nearly parallel their cross product is
// nearly zero and rounding alone could report a false separation.
constexpr float kParallelSlack = 1e-6f;
// Points this close to the surface count as inside, so a ray starting on a box's face skips it.
constexpr float kSurfaceSlack = 1e-5f;

}  // namespace

void OrientedBox::Bounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 reach(0.0f);
    for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * halfExtents[i];
    min = center - reach;
    max = center + reach;
}

bool OrientedBox::Overlaps(const OrientedBox& other) const {
    const glm::vec3& a = halfExtents;
    const glm::vec3& b = other.halfExtents;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axes[i], other.axes[j]);
            absR[i][j] = std::fabs(r[i][j]);
        }
    const glm::vec3 d = other.center - center;
    const glm::vec3 t(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));

    // Face axes of this box.
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::fabs(t[i]) >= a[i] + rb) return false;
    }
    // Face axes of the other box.
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) >= ra + b[j]) return false;
    }
    // Edge axes: this box's axis i crossed with the other's axis j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a[i1] * (absR[i2][j] + kParallelSlack) + a[i2] * (absR[i1][j] + kParallelSlack);
            const float rb = b[j1] * (absR[i][j2] + kParallelSlack) + b[j2] * (absR[i][j1] + kParallelSlack);
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) >= ra + rb) return false;
        }
    }
    return true;
}

bool OrientedBox::Contains(const glm::vec3& point) const {
    const glm::vec3 d = point - center;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(glm::dot(d, axes[i])) > halfExtents[i] + kSurfaceSlack) return false;
    return true;
}

glm::vec3 OrientedBox::ClosestPoint(const glm::vec3& point) const {
    const glm::vec3 d = point - center;
    glm::vec3 result = center;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(d, axes[i]);
        const float clamped = std::clamp(along, -halfExtents[i], halfExtents[i]);
        inside = inside && along == clamped;
        result += axes[i] * clamped;
    }
    // Inside, the point itself, exactly, rather than its round trip through the box's axes.
    return inside ? point : result;
}

bool OrientedBox::RayEntry(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           float& distance) const {
    const glm::vec3 d = origin - center;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(d, axes[i]);
        const float v = glm::dot(direction, axes[i]);
        const float h = halfExtents[i];
        if (std::fabs(v) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / v;
        float t2 = (h - o) / v;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (enter < 0.0f || enter > maxDistance) return false;
    distance = enter;
    return true;
}

}  // namespace Engine
