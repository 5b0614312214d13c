#pragma once

// GLSL ES 3.00 bodies of the renderer's programs; ShaderProgram puts the version line in front.

namespace Engine::RenderShaders {

/// Instanced shapes: per-instance model matrix, normal matrix and colour, lit per vertex by one
/// directional light plus a sky-to-ground ambient. The shapes are a few dozen pixels across and
/// their flat faces have one normal, so lighting each pixel would look the same and cost a
/// software rasteriser most of its time. The colour is interpolated unless FLAT is defined: a mesh
/// whose triangles each have one normal has one colour per triangle, which a software rasteriser
/// then need not interpolate for every pixel (the ground's planes cover the screen twice over).
inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec3 aNormal0;
in vec3 aNormal1;
in vec3 aNormal2;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if defined(FLAT)
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float direct = max(dot(n, uToLight), 0.0);
    float sky = 0.8 + 0.35 * (n.y * 0.5 + 0.5);
    vec3 lit = aColor.rgb * (uAmbient * sky + uLightColor * direct);
    vColor = vec4(lit * aColor.a, aColor.a);
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

/// The lit colour as the vertices left it; premultiplied output.
inline constexpr const char* kMeshFragment = R"(
#if defined(FLAT)
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

/// Put in front of kMeshVertex and kMeshFragment for meshes with one normal per triangle.
inline constexpr const char* kMeshFlat = "#define FLAT 1\n";

/// Ground patches: a unit plane stretched over each blob's two axes.
inline constexpr const char* kShadowVertex = R"(
in vec3 aPosition;
in vec4 aBlobA;
in vec4 aBlobB;
uniform mat4 uViewProj;
uniform float uGround;
out vec2 vLocal;
flat out float vStrength;
void main() {
    vec2 q = aPosition.xz * 2.0;
    vec2 p = aBlobA.xy + aBlobA.zw * q.x + aBlobB.xy * q.y;
    vLocal = q;
    vStrength = aBlobB.z;
    gl_Position = uViewProj * vec4(p.x, uGround, p.y, 1.0);
}
)";

/// Writes the light the patch leaves, one minus its darkness, into alpha (blended with MIN, so
/// overlaps keep the darkest patch instead of stacking). The patch is a rounded square, r the
/// fourth root of x⁴ + y⁴, taken with products and square roots: pow is an exponential and a
/// logarithm for every pixel on a software rasteriser.
inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
flat in float vStrength;
out vec4 fragColor;
void main() {
    vec2 a = vLocal * vLocal;
    float r = sqrt(sqrt(dot(a, a)));
    fragColor = vec4(0.0, 0.0, 0.0, 1.0 - vStrength * (1.0 - smoothstep(0.45, 1.0, r)));
}
)";

/// Outputs opaque black over the same patches; blending multiplies the picture by the light left
/// in alpha and sets alpha back to one, so a second patch over the same pixel changes nothing.
inline constexpr const char* kShadowApplyFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

/// Canvas quads and world labels. A quad's colour and mode are the same at its four corners, so
/// they are not interpolated; the colour leaves premultiplied.
inline constexpr const char* kUiVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aShape;
in vec2 aMode;
uniform mat4 uMatrix;
out vec2 vUv;
flat out vec4 vColor;
out vec4 vShape;
flat out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vShape = aShape;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

/// A batch's quads: plain colour, or times the batch's one texture, a sprite picture (SPRITES)
/// or the glyph atlas's coverage (GLYPHS); premultiplied output. A batch with rounded quads takes
/// the ROUNDED program, which chooses per quad by its mode and cuts the corners. Each program does
/// only what its batches need: a software rasteriser runs every instruction of a shader, both sides
/// of a branch included, for every pixel, and the simplest ones take its fast paths.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
in vec4 vShape;
flat in vec2 vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if defined(ROUNDED)
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColor * (vMode.x < 0.5 ? t : vec4(vMode.x < 1.5 ? t.r : 1.0));
    float radius = vMode.y;
    if (radius > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + radius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
#elif defined(SPRITES)
    fragColor = vColor * texture(uTexture, vUv);
#elif defined(GLYPHS)
    fragColor = vColor * texture(uTexture, vUv).r;
#else
    fragColor = vColor;
#endif
}
)";

/// Put in front of kUiFragment for its programs (none: plain colour).
inline constexpr const char* kUiSprites = "#define SPRITES 1\n";
inline constexpr const char* kUiGlyphs = "#define GLYPHS 1\n";
inline constexpr const char* kUiRounded = "#define ROUNDED 1\n";

}  // namespace Engine::RenderShaders
