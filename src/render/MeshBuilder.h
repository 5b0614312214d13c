#pragma once

#include "engine/render/MeshRenderer.h"
#include "render/MeshData.h"

namespace Engine {

/// Builds the primitive meshes in code, so the game ships no model files.
///
/// Every shape is centred on the origin and fits the unit cube: the box, rounded box, sphere
/// and cylinder touch all six faces (the cylinder and capsule stand along y), the capsule is
/// 0.5 wide and 1 tall, the plane is the unit square in x–z facing +y, and the quad is the unit
/// square in x–y facing −z (towards a camera looking along +z).
///
/// The default detail is what a camera looking down on the lot from afar can tell apart: the
/// shapes are a few dozen pixels across, so a rounded box has one bevel step per edge, wheels and
/// figures eight sides and a figure's caps one step, and the largest level stays under 45 000
/// triangles. Bands that end in a pole are one triangle per side.
class MeshBuilder {
public:
    /// The mesh for `kind`.
    static MeshData Build(MeshKind kind);

    /// An axis-aligned box of size 1 with flat faces.
    static MeshData Box();
    /// A unit box whose edges and corners are rounded with radius `radius`.
    static MeshData RoundedBox(float radius = 0.12f, int arcSteps = 1);
    /// A cylinder of diameter 1 and height 1 along y with `segments` sides.
    static MeshData Cylinder(int segments = 8);
    /// A sphere of diameter 1 with `segments` around and `rings` from pole to pole.
    static MeshData Sphere(int segments = 8, int rings = 4);
    /// A capsule of diameter 0.5 and height 1 along y.
    static MeshData Capsule(int segments = 8, int capRings = 1);
    /// The unit square in x–z facing +y.
    static MeshData Plane();
    /// The unit square in x–y facing −z.
    static MeshData Quad();
    /// True when each triangle of `mesh` has one normal at its three corners (a box, a plane), so
    /// a colour lit per vertex is one colour per triangle.
    static bool FlatFaced(const MeshData& mesh);
};

}  // namespace Engine
