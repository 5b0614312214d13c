#pragma once

// GLSL ES 3.00 bodies of the renderer's programs; ShaderProgram puts the version line in front.

namespace Engine::RenderShaders {

/// Instanced shapes: per-instance model matrix, normal matrix and colour, lit per vertex by one
/// directional light plus a sky-to-ground ambient. The shapes are a few dozen pixels across and
/// their flat faces have one normal, so lighting each pixel would look the same and cost a
/// software rasteriser most of its time.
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
out vec4 vColor;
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
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

/// Ground patches: a unit plane stretched over each blob's two axes.
inline constexpr const char* kShadowVertex = R"(
in vec3 aPosition;
in vec4 aBlobA;
in vec4 aBlobB;
uniform mat4 uViewProj;
uniform float uGround;
out vec2 vLocal;
out float vStrength;
void main() {
    vec2 q = aPosition.xz * 2.0;
    vec2 p = aBlobA.xy + aBlobA.zw * q.x + aBlobB.xy * q.y;
    vLocal = q;
    vStrength = aBlobB.z;
    gl_Position = uViewProj * vec4(p.x, uGround, p.y, 1.0);
}
)";

/// Writes the light the patch leaves, one minus its darkness, into alpha (blended with MIN, so
/// overlaps keep the darkest patch instead of stacking).
inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
    vec2 a = abs(vLocal);
    float r = pow(pow(a.x, 4.0) + pow(a.y, 4.0), 0.25);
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

/// Canvas quads and world labels.
inline constexpr const char* kUiVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aShape;
in vec2 aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

/// Sprite, glyph coverage or plain colour, with optional rounded corners; premultiplied output.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vMode;
uniform sampler2D uSprite;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vMode.x < 0.5) {
        c *= texture(uSprite, vUv);
    } else if (vMode.x < 1.5) {
        c *= texture(uGlyphs, vUv).r;
    }
    float radius = vMode.y;
    if (radius > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + radius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";

}  // namespace Engine::RenderShaders
