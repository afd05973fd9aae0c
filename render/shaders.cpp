#include "render/shaders.h"

namespace bs::shaders {

// How much of a surface's own colour survives the air between it and the eye. Every kind of fog
// fits one form, clamp(a + b d) * 2^(d (c + e d)), with u_fog = (a, b, c, e) set for the scene's
// kind: a software GPU pays for every branch and division, the same few steps cost little.
#define BS_FOG_GLSL                                             \
  "uniform vec3 u_fog_color;\n"                                 \
  "uniform vec4 u_fog;\n"                                       \
  "float FogKept(float distance) {\n"                           \
  "  return clamp(u_fog.x + u_fog.y * distance, 0.0, 1.0) *\n"  \
  "         exp2(distance * (u_fog.z + u_fog.w * distance));\n" \
  "}\n"                                                         \
  "vec3 ApplyFog(vec3 color, float distance) {\n"               \
  "  return mix(u_fog_color, color, FogKept(distance));\n"      \
  "}\n"

// Ships, rocks and the rest are lit at their corners: their faces are small and their colours
// plain, and a software GPU then spends almost nothing on each pixel.
const char* const kMeshVertex = "#version 300 es\n" BS_FOG_GLSL R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_normal_matrix;
uniform mat4 u_view_proj;
uniform vec4 u_color;
uniform float u_lit;
uniform vec3 u_ambient;
uniform vec3 u_sky_light;
uniform vec3 u_ground_light;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_camera;
uniform vec4 u_clip_plane;
out vec4 v_color;
out float v_clip;

// Bright sunlit faces roll off softly instead of clipping flat white (a rational curve).
vec3 Shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec4 base = u_color * a_color;
  vec3 color = base.rgb;
  if (u_lit > 0.5) {
    vec3 n = normalize(mat3(u_normal_matrix) * a_normal);
    // Faces seen from behind are lit as their front.
    if (dot(n, u_camera - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, -u_sun_direction), 0.0);
    // Faces in shade still see the sky above and the sea's glow below.
    vec3 sky = mix(u_ground_light, u_sky_light, n.y * 0.5 + 0.5);
    color = Shoulder(base.rgb * (u_ambient + sky + u_sun_color * diffuse));
  }
  v_color = vec4(ApplyFog(color, distance(u_camera, world.xyz)), base.a);
  v_clip = dot(world, u_clip_plane);
  gl_Position = u_view_proj * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

// The sea's mirror shows only what stands above the water.
const char* const kMeshAboveFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
in float v_clip;
out vec4 o_color;
void main() {
  if (v_clip < 0.0) discard;
  o_color = v_color;
}
)";

// Textured surfaces (a ship's shadow on the water): unlit, the material's tiling and offset on
// the mesh's uv, blended by the texture's alpha. The air's fading is worked out at the corners.
const char* const kTexturedVertex = "#version 300 es\n" BS_FOG_GLSL R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform vec4 u_color;
uniform vec4 u_uv_transform;  // scale in xy, offset in zw
uniform vec3 u_camera;
out vec4 v_color;
out vec2 v_uv;
out float v_kept;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_color = u_color * a_color;
  v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
  v_kept = FogKept(distance(u_camera, world.xyz));
  gl_Position = u_view_proj * world;
}
)";

const char* const kTexturedFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
in float v_kept;
uniform sampler2D u_texture;
uniform highp vec3 u_fog_color;  // shared with the vertex stage, so of its precision
out vec4 o_color;
void main() {
  vec4 color = texture(u_texture, v_uv) * v_color;
  if (color.a <= 0.004) discard;
  o_color = vec4(mix(u_fog_color, color.rgb, v_kept), color.a);
}
)";

// The view ray of a pixel on the far plane, as a difference of its ends: straight across the
// screen, so the pixels get it exactly by interpolation and need only normalize it.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 u_inverse_view_proj;
out vec3 v_ray;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  vec4 near = u_inverse_view_proj * vec4(ndc, -1.0, 1.0);
  vec4 far = u_inverse_view_proj * vec4(ndc, 1.0, 1.0);
  v_ray = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_ray;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
out vec4 o_color;
void main() {
  vec3 direction = v_ray * inversesqrt(dot(v_ray, v_ray));
  vec3 color = mix(u_sky_horizon, u_sky_top, sqrt(max(direction.y, 0.0)));
  // The sun's disc and its glow, by repeated squaring: cheaper than pow on a software GPU.
  // Away from the sun both are nothing, and the pixels there skip them.
  float sun = dot(direction, -u_sun_direction);
  if (sun > 0.5) {
    float s4 = sun * sun;
    s4 *= s4;
    float s8 = s4 * s4;
    float disc = s8 * s8;
    disc *= disc;
    disc *= disc;
    disc *= disc;
    disc *= disc;
    disc *= disc;
    color += u_sun_color * (disc * 2.0 + s8 * s4 * 0.15);
  }
  o_color = vec4(color, 1.0);
}
)";

const char* const kSeaVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
out vec3 v_world;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  gl_Position = u_view_proj * world;
}
)";

namespace {

// One source for every sea: the reflective one (REFLECTIVE) mirrors the scene, the glittering one
// (GLITTER) sparkles in the sun; the simplest shows the sky and the sun's sheen.
const char* const kSeaFragmentBody =
    "precision highp float;\nprecision highp int;\n" BS_FOG_GLSL R"(
in vec3 v_world;
// The water's own colour in the ambient light and in full sun, and the sun's sheen and
// glitter: worked out once per sea, not on every pixel.
uniform vec3 u_water_shade;
uniform vec3 u_water_sun;
uniform vec3 u_sheen;
uniform vec3 u_glitter;
uniform float u_mirror_share;  // how much of the reflection the water shows at most
uniform vec3 u_sun_direction;
uniform vec3 u_camera;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform float u_time;
// The waves: a tile of slopes over the sea (u_wave_tile tiles a metre), each texel a slope over
// the steepest the waves reach together.
uniform sampler2D u_waves;
uniform float u_wave_tile;
uniform float u_steepest;
uniform float u_calm;
uniform sampler2D u_reflection;
uniform vec2 u_viewport_origin;
uniform vec2 u_viewport_scale;  // 1 over the view's size in pixels
uniform vec2 u_pixel;
out vec4 o_color;

// A cosine from two parabolas, within a few hundredths of the true one, of an angle given in
// turns: a software GPU spends far longer on cos itself. The result is a quarter of the cosine.
float RoughCos4(float turns) {
  float t = fract(turns) * 2.0 - 1.0;
  return t * (1.0 - abs(t));
}

// Scrambles the bits of a number, so that neighbouring cells get unrelated values. Integers
// must be highp here: at mediump the cells would all look alike.
uint Mix(uint h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// Three numbers in 0..1 that belong to one cell of the sea's surface.
vec3 CellNoise(ivec2 cell) {
  uint h = Mix(uint(cell.x) * 0x9e3779b9u + uint(cell.y) * 0x85ebca6bu + 0x632be5abu);
  return vec3(float(h & 0xffu), float((h >> 8) & 0xffu), float((h >> 16) & 0xffu)) / 255.0;
}

// Sparkles: in each cell of kGlitterCell metres one point flashes now and then, a dot a few
// pixels wide up close. Where a pixel covers most of a cell the flashes would flicker, so they
// fade into their average brightness.
const float kGlitterCell = 0.35;
const float kGlitterDot = 0.07;  // radius, in cells
const float kTwinkleMean = 0.15;  // the mean of the twinkle below over time
float Glitter(vec2 p, float footprint) {
  vec2 q = p / kGlitterCell;
  ivec2 cell = ivec2(floor(q));
  vec3 noise = CellNoise(cell);
  vec2 spot = vec2(0.2) + noise.xy * 0.6;
  // The eighth power of a sine's upper half (a rough cosine a quarter turn late), by
  // repeated squaring: pow and sin cost a software GPU dearly.
  float turns = u_time * (0.3183 + 0.4775 * noise.z) + noise.x * 6.3662 + 0.5;
  float twinkle = max(4.0 * RoughCos4(turns), 0.0);
  twinkle *= twinkle;
  twinkle *= twinkle;
  twinkle *= twinkle;
  float pixel = footprint / kGlitterCell;
  float radius = kGlitterDot + pixel * 0.5;
  float d = length(q - vec2(cell) - spot);
  float fine = (1.0 - smoothstep(radius - pixel, radius + pixel, d)) * twinkle;
  float average = 3.14159 * kGlitterDot * kGlitterDot * kTwinkleMean;
  return mix(fine, average, smoothstep(0.3, 1.0, pixel));
}

void main() {
  vec3 to_eye = u_camera - v_world;
  float eye_squared = dot(to_eye, to_eye);
  float inverse_eye = inversesqrt(eye_squared);
  float eye_distance = eye_squared * inverse_eye;
  vec3 to_camera = to_eye * inverse_eye;
  // A pixel's width on the water grows with the distance (u_pixel.x radians wide; u_pixel.y
  // metres for a camera without perspective), and stretches along the view where the eye
  // looks along the sea at a low angle.
  float footprint = (u_pixel.x * eye_distance + u_pixel.y) *
                    (eye_distance / max(abs(to_eye.y), 0.05) + 0.5);
  // Waves finer than a pixel would shimmer: they calm down with the distance.
  vec2 slope = (texture(u_waves, v_world.xz * u_wave_tile).rg * 2.0 - 1.0) *
               (u_steepest / (1.0 + footprint * u_calm));
  vec3 n = vec3(-slope.x, 1.0, -slope.y) * inversesqrt(1.0 + dot(slope, slope));
  float along = dot(n, to_camera);
  float grazing = 1.0 - max(along, 0.0);
  float grazing2 = grazing * grazing;
  float fresnel = 0.02 + 0.98 * grazing2 * grazing2 * grazing;
  vec3 bounce = n * (2.0 * along) - to_camera;
  vec3 sky = mix(u_sky_horizon, u_sky_top, sqrt(max(bounce.y, 0.0)));
#ifdef REFLECTIVE
  vec2 uv = (gl_FragCoord.xy - u_viewport_origin) * u_viewport_scale + n.xz * 0.03;
  vec4 mirrored = texture(u_reflection, clamp(uv, 0.001, 0.999));
  vec3 reflection = mix(sky, mirrored.rgb, mirrored.a);
#else
  vec3 reflection = sky;
#endif
  vec3 water = u_water_shade + u_water_sun * max(dot(n, -u_sun_direction), 0.0);
  vec3 color = mix(water, reflection, fresnel * u_mirror_share + 0.08);
  vec3 half_way = normalize(to_camera - u_sun_direction);
  // A soft sheen marks the sun's path; the glitter in it comes from wavelets far smaller than
  // the waves, each a tiny mirror that catches the sun for a moment. Powers by repeated
  // squaring: the 64th for the glitter's spread, the 256th for the sheen.
  float lobe = max(dot(n, half_way), 0.0);
  lobe *= lobe;
  lobe *= lobe;
  lobe *= lobe;
  lobe *= lobe;
  lobe *= lobe;
  lobe *= lobe;
  float sheen = lobe * lobe;
  sheen *= sheen;
  color += u_sheen * sheen;
#ifdef GLITTER
  if (lobe > 0.002) color += u_glitter * (Glitter(v_world.xz, footprint) * lobe);
#endif
  o_color = vec4(ApplyFog(color, eye_distance), 1.0);
}
)";

}  // namespace

std::string SeaFragment(bool reflective, bool glitter) {
  return std::string("#version 300 es\n") + (reflective ? "#define REFLECTIVE 1\n" : "") +
         (glitter ? "#define GLITTER 1\n" : "") + kSeaFragmentBody;
}

const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec3 a_shape;
uniform mat4 u_view_proj;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_shape;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  v_shape = a_shape;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

namespace {

// One source for every streamed look, each compiled on its own: a software GPU can run the
// lines of every branch on every pixel, so a look pays only for its own lines. INTERFACE: a rounded
// rectangle where a shape is given, else uv below zero fills and other uv are a glyph's coverage
// from the atlas. PARTICLE: a soft round dot. PICTURE: the texture's colours tinted by the vertex
// colour. None of them: the plain colour (ribbons).
const char* const kFlatFragmentBody = R"(
precision highp float;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_shape;
uniform sampler2D u_texture;
out vec4 o_color;

// Signed distance from a rectangle with rounded corners, centred on the origin.
float RoundedDistance(vec2 p, vec2 half_size, float radius) {
  vec2 q = abs(p) - half_size + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
  vec4 color = v_color;
#if defined(INTERFACE)
  if (v_shape.z > 0.0) {
    // The edge fades over one pixel, so corners show no steps.
    float d = RoundedDistance(v_uv, v_shape.xy, v_shape.z);
    color.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
  } else if (v_uv.x >= 0.0) {
    color.a *= texture(u_texture, v_uv).r;
  }
#elif defined(PARTICLE)
  float r = length(v_uv * 2.0 - 1.0);
  color.a *= 1.0 - smoothstep(0.45, 1.0, r);
#elif defined(PICTURE)
  color *= texture(u_texture, v_uv);
#endif
  if (color.a <= 0.0) discard;
  o_color = color;
}
)";

}  // namespace

std::string FlatFragment(FlatLook look) {
  const char* define = look == FlatLook::kInterface  ? "#define INTERFACE 1\n"
                       : look == FlatLook::kParticle ? "#define PARTICLE 1\n"
                       : look == FlatLook::kPicture  ? "#define PICTURE 1\n"
                                                     : "";
  return std::string("#version 300 es\n") + define + kFlatFragmentBody;
}

// A triangle over the whole screen, with the view's texture coordinates at each pixel.
const char* const kScreenVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One filtered read at the pixel's place in the smaller view: the filtering softens the steps
// along edges, and a software GPU spends little more on it than on a copy.
const char* const kUpscaleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_view;
out vec4 o_color;
void main() {
  o_color = vec4(texture(u_view, v_uv).rgb, 1.0);
}
)";

#undef BS_FOG_GLSL

}  // namespace bs::shaders
