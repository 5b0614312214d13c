/*
 * Generates unit-sized shapes centred on the origin as vertices with normals and 16-bit triangle
 * indices. Build picks the shape; the round ones describe a profile that Revolve sweeps around y,
 * and the flat-sided ones are put together from quads. Triangles run counter-clockwise seen from
 * the side their normals point to, and new shapes have to keep that. Corners are shared only where
 * the normal is the same, so hard edges get separate vertices.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

/// Appends a quad a-b-c-d (counter-clockwise seen from outside).
void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Returns the new vertex's index for use in triangles. Indices are 16 bits wide, so a mesh can
// hold at most 65536 vertices before they wrap; segment and ring counts must stay below that.
std::uint16_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, n});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

/// The six faces of the unit cube as (normal, u axis, v axis) with u × v = normal.
struct Face {
    glm::vec3 normal, u, v;
};
constexpr std::array<Face, 6> kFaces{{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

/// A surface of revolution around y: `profile` holds (radius, height, normal radial part,
/// normal y part) from bottom to top; rings with radius 0 close the shape at the poles.
MeshData Revolve(const std::vector<glm::vec4>& profile, int segments) {
    MeshData m;
    // Each ring has `segments` + 1 vertices, the last lying on the first, so `next` never has to
    // wrap around. With 8 segments the stride is 9, and segment 3 of ring 2 is vertex 21.
    for (const auto& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            AddVertex(m, dir * p.x + glm::vec3(0, p.y, 0), glm::normalize(dir * p.z + glm::vec3(0, p.w, 0)));
        }
    const int stride = segments + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        // A band that ends in a pole needs one triangle per segment; the quad's other half would have no area.
        const bool bottomPole = profile[r].x == 0.0f, topPole = profile[r + 1].x == 0.0f;
        for (int s = 0; s < segments; ++s) {
            auto i = static_cast<std::uint16_t>(r * stride + s);
            // Angles grow from +x towards +z, so going up then along s runs counter-clockwise
            // seen from outside.
            const auto up = static_cast<std::uint16_t>(i + stride), upNext = static_cast<std::uint16_t>(i + stride + 1),
                       next = static_cast<std::uint16_t>(i + 1);
            if (bottomPole)
                m.indices.insert(m.indices.end(), {i, up, upNext});
            else if (topPole)
                m.indices.insert(m.indices.end(), {i, upNext, next});
            else
                AddQuad(m, i, up, upNext, next);
        }
    }
    return m;
}

/// Adds a flat disc at height y facing up (+1) or down (−1).
void AddDisc(MeshData& m, float y, float radius, float facing, int segments) {
    glm::vec3 n(0, facing, 0);
    // The disc gets its own rim vertices because its normals point along y, while those of a side
    // wall at the same place point outwards.
    std::uint16_t centre = AddVertex(m, {0, y, 0}, n);
    std::uint16_t first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n);
    }
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<std::uint16_t>(first + s), b = static_cast<std::uint16_t>(first + s + 1);
        // Going from `a` to `b` turns from +x towards +z, which is clockwise seen from above, so
        // the upward disc swaps them.
        if (facing > 0)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

}  // namespace

MeshData MeshBuilder::Build(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::RoundedBox:
            return RoundedBox();
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Sphere:
            return Sphere();
        case MeshKind::Capsule:
            return Capsule();
        case MeshKind::Plane:
            return Plane();
        case MeshKind::Quad:
            return Quad();
    }
    // Reached only when `kind` holds a value outside the cases above.
    return Box();
}

MeshData MeshBuilder::Box() {
    MeshData m;
    // `c` is the face centre, and the corners go round it from −u−v by way of +u. As u × v is the
    // normal, that order is counter-clockwise from outside.
    for (const Face& f : kFaces) {
        glm::vec3 c = f.normal * 0.5f;
        auto a = AddVertex(m, c - f.u * 0.5f - f.v * 0.5f, f.normal);
        auto b = AddVertex(m, c + f.u * 0.5f - f.v * 0.5f, f.normal);
        auto cc = AddVertex(m, c + f.u * 0.5f + f.v * 0.5f, f.normal);
        auto d = AddVertex(m, c - f.u * 0.5f + f.v * 0.5f, f.normal);
        AddQuad(m, a, b, cc, d);
    }
    return m;
}

// Lays a grid over each cube face and pulls its points onto the rounded surface. `arcSteps` must
// be at least 1, as it is a divisor. A grid has 2 × (`arcSteps` + 1) lines each way, so 3 steps
// give 8 lines and 6 × 64 = 384 vertices.
MeshData MeshBuilder::RoundedBox(float radius, int arcSteps) {
    // A radius above 0.5 would make `inner` negative and turn the clamp range below inside out.
    radius = std::clamp(radius, 0.0f, 0.5f);
    // Grid lines along one face axis: the arc at each end gets `arcSteps` lines, the flat middle none.
    std::vector<float> lines;
    // Lines rise from −0.5 to −0.5 + radius, then from 0.5 − radius to 0.5. With radius 0.1 and 2
    // steps they are about −0.5, −0.471, −0.4, 0.4, 0.471 and 0.5.
    for (int i = 0; i <= arcSteps; ++i) {
        float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(arcSteps);
        lines.push_back(-0.5f + radius - radius * std::cos(a));
    }
    for (int i = arcSteps; i >= 0; --i) {
        float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(arcSteps);
        lines.push_back(0.5f - radius + radius * std::cos(a));
    }
    const glm::vec3 inner(0.5f - radius);
    MeshData m;
    const int n = static_cast<int>(lines.size());
    for (const Face& f : kFaces) {
        auto first = static_cast<std::uint16_t>(m.vertices.size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                glm::vec3 onCube = f.normal * 0.5f + f.u * lines[i] + f.v * lines[j];
                // `core` is the nearest point of the box shrunk by the radius, and the surface
                // lies one radius out from it. With radius 0.1, a point on the edge at (0.5, 0.5,
                // 0) has its core at (0.4, 0.4, 0) and a 45° normal. The neighbouring face reaches
                // the same position and normal there, so the shading shows no seam.
                glm::vec3 core = glm::clamp(onCube, -inner, inner);
                glm::vec3 out = onCube - core;
                // With radius 0 the point is its own core and there is no direction to normalize,
                // so the face normal stands in.
                glm::vec3 dir = glm::length(out) > 1e-6f ? glm::normalize(out) : f.normal;
                AddVertex(m, core + dir * radius, dir);
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                auto a = static_cast<std::uint16_t>(first + j * n + i);
                AddQuad(m, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + n + 1),
                        static_cast<std::uint16_t>(a + n));
            }
    }
    return m;
}

// Two profile points with purely radial normals make the side wall; the discs then close the top
// and bottom.
MeshData MeshBuilder::Cylinder(int segments) {
    MeshData m = Revolve({{0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}}, segments);
    AddDisc(m, 0.5f, 0.5f, 1.0f, segments);
    AddDisc(m, -0.5f, 0.5f, -1.0f, segments);
    return m;
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= rings; ++r) {
        // `phi` climbs from −90° to 90°, keeping the bottom-to-top order Revolve needs. On a
        // sphere the normal is the direction from the centre, so cosine and sine serve for both.
        // With 4 rings, r = 3 is 45°: radius and height are both about 0.354.
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings) - glm::half_pi<float>();
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Revolve(profile, segments);
}

MeshData MeshBuilder::Capsule(int segments, int capRings) {
    // The cap centres sit at ±0.25, so with the radius the capsule spans −0.5 to 0.5 in height.
    const float radius = 0.25f, half = 0.5f - radius;
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= capRings; ++r) {
        float phi =
            glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings) - glm::half_pi<float>();
        profile.push_back({radius * std::cos(phi), -half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // Starts again at the equator: the lower cap ended at height −0.25 and this one begins at 0.25
    // with the same radius, so the band between them is the straight side.
    for (int r = 0; r <= capRings; ++r) {
        float phi = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Revolve(profile, segments);
}

// Lies in the xz plane facing +y; the corners go along +z first, then +x, because z × x = y.
MeshData MeshBuilder::Plane() {
    MeshData m;
    glm::vec3 n(0, 1, 0);
    auto a = AddVertex(m, {-0.5f, 0, -0.5f}, n);
    auto b = AddVertex(m, {-0.5f, 0, 0.5f}, n);
    auto c = AddVertex(m, {0.5f, 0, 0.5f}, n);
    auto d = AddVertex(m, {0.5f, 0, -0.5f}, n);
    AddQuad(m, a, b, c, d);
    return m;
}

// Stands in the xy plane facing −z, so the corners go up before they go right.
MeshData MeshBuilder::Quad() {
    MeshData m;
    glm::vec3 n(0, 0, -1);
    auto a = AddVertex(m, {-0.5f, -0.5f, 0}, n);
    auto b = AddVertex(m, {-0.5f, 0.5f, 0}, n);
    auto c = AddVertex(m, {0.5f, 0.5f, 0}, n);
    auto d = AddVertex(m, {0.5f, -0.5f, 0}, n);
    AddQuad(m, a, b, c, d);
    return m;
}

// Tells whether the three corners of each triangle share exactly the same normal, stopping at the
// first that differs. Box passes, while a Cylinder fails on its side wall, where normals turn from
// one segment to the next. A mesh without triangles counts as flat.
bool MeshBuilder::FlatFaced(const MeshData& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& n = mesh.vertices[mesh.indices[i]].normal;
        if (mesh.vertices[mesh.indices[i + 1]].normal != n || mesh.vertices[mesh.indices[i + 2]].normal != n)
            return false;
    }
    return true;
}

}  // namespace Engine
