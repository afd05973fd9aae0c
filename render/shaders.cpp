#include "render/shaders.h"

namespace bs::shaders {

// How much of a surface's own colour survives the air between it and the eye: one exponential
// whatever the fog's kind, picked without branching (a software GPU pays for every branch).
#define BS_FOG_GLSL                                                                     \
  "uniform int u_fog_mode;\n"                                                           \
  "uniform vec3 u_fog_color;\n"                                                         \
  "uniform vec3 u_fog_params;\n"                                                        \
  "uniform float u_haze;\n"                                                             \
  "vec3 ApplyFog(vec3 color, float distance) {\n"                                       \
  "  float x = (u_fog_mode >= 2 ? u_fog_params.z : u_haze) * distance;\n"               \
  "  x = u_fog_mode == 3 ? x * x : x;\n"                                                \
  "  float linear = clamp((u_fog_params.y - distance) /\n"                              \
  "                       max(u_fog_params.y - u_fog_params.x, 0.0001), 0.0, 1.0);\n"   \
  "  return mix(u_fog_color, color, u_fog_mode == 1 ? linear : exp2(-1.442695 * x));\n" \
  "}\n"

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_normal_matrix;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(u_normal_matrix) * a_normal;
  v_color = a_color;
  gl_Position = u_view_proj * world;
}
)";

const char* const kMeshFragment = "#version 300 es\nprecision highp float;\n" BS_FOG_GLSL R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_color;
uniform float u_lit;
uniform vec3 u_ambient;
uniform vec3 u_sky_light;
uniform vec3 u_ground_light;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_camera;
uniform vec4 u_clip_plane;
out vec4 o_color;

// Bright sunlit faces roll off softly instead of clipping flat white (a rational curve: no
// exp on every pixel of every ship).
vec3 Shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

void main() {
  if (dot(vec4(v_world, 1.0), u_clip_plane) < 0.0) discard;
  vec4 base = u_color * v_color;
  vec3 color = base.rgb;
  if (u_lit > 0.5) {
    vec3 n = normalize(v_normal);
    vec3 to_camera = normalize(u_camera - v_world);
    // Faces seen from behind are lit as their front.
    if (dot(n, to_camera) < 0.0) n = -n;
    float diffuse = max(dot(n, -u_sun_direction), 0.0);
    // Faces in shade still see the sky above and the sea's glow below.
    vec3 sky = mix(u_ground_light, u_sky_light, n.y * 0.5 + 0.5);
    color = Shoulder(base.rgb * (u_ambient + sky + u_sun_color * diffuse));
  }
  o_color = vec4(ApplyFog(color, distance(u_camera, v_world)), base.a);
}
)";

const char* const kSkyVertex = R"(#version 300 es
uniform mat4 u_inverse_view_proj;
out vec4 v_near;
out vec4 v_far;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  // The view ray's ends in the world, still homogeneous: interpolated over the screen they
  // stay exact, and the pixels need only divide.
  v_near = u_inverse_view_proj * vec4(ndc, -1.0, 1.0);
  v_far = u_inverse_view_proj * vec4(ndc, 1.0, 1.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec4 v_near;
in vec4 v_far;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
out vec4 o_color;
void main() {
  vec3 direction = normalize(v_far.xyz / v_far.w - v_near.xyz / v_near.w);
  vec3 color = mix(u_sky_horizon, u_sky_top, sqrt(max(direction.y, 0.0)));
  // The sun's disc and its glow, by repeated squaring: cheaper than pow on a software GPU.
  float sun = max(dot(direction, -u_sun_direction), 0.0);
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

const char* const kSeaFragment =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n" BS_FOG_GLSL R"(
in vec3 v_world;
uniform vec4 u_color;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_camera;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform float u_time;
uniform vec3 u_wave_travel[5];
uniform vec2 u_wave_tilt[5];
uniform float u_wave_length;
uniform float u_reflective;
uniform sampler2D u_reflection;
uniform vec2 u_viewport_origin;
uniform vec2 u_viewport_size;
out vec4 o_color;

// Slope of a few travelling waves: their sum's gradient tilts the surface normal. Each wave is
// given as its direction times its wave number and its angular speed (u_wave_travel), and its
// direction times its steepness (u_wave_tilt).
// A cosine from two parabolas, within a few hundredths of the true one: a software GPU spends
// far longer on cos itself, five times over on every pixel of the sea.
float RoughCos(float phase) {
  float t = fract(phase * 0.15915494 + 0.75) * 2.0 - 1.0;
  return 4.0 * t * (1.0 - abs(t));
}

vec2 WaveSlope(vec2 p) {
  vec2 slope = vec2(0.0);
  for (int i = 0; i < 5; ++i) {
    float phase = dot(u_wave_travel[i].xy, p) - u_wave_travel[i].z * u_time;
    slope += u_wave_tilt[i] * RoughCos(phase);
  }
  return slope;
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
const float kGlitterBrightness = 1.6;
const float kTwinkleMean = 0.15;  // the mean of the twinkle below over time
float Glitter(vec2 p, float footprint) {
  vec2 q = p / kGlitterCell;
  ivec2 cell = ivec2(floor(q));
  vec3 noise = CellNoise(cell);
  vec2 spot = vec2(0.2) + noise.xy * 0.6;
  // The eighth power of a sine's upper half (a rough cosine a quarter turn late), by
  // repeated squaring: pow and sin cost a software GPU dearly.
  float phase = u_time * (2.0 + 3.0 * noise.z) + noise.x * 40.0 - 1.5707963;
  float twinkle = max(RoughCos(phase), 0.0);
  twinkle *= twinkle;
  twinkle *= twinkle;
  twinkle *= twinkle;
  float pixel = footprint / kGlitterCell;
  float radius = kGlitterDot + pixel * 0.5;
  float d = length(q - vec2(cell) - spot);
  float fine = (1.0 - smoothstep(radius - pixel, radius + pixel, d)) * twinkle;
  float average = 3.14159 * kGlitterDot * kGlitterDot * kTwinkleMean;
  return mix(fine, average, smoothstep(0.3, 1.0, pixel)) * kGlitterBrightness;
}

void main() {
  // Waves finer than a pixel would shimmer: they calm down with the distance.
  float footprint = length(fwidth(v_world.xz));
  vec2 slope = WaveSlope(v_world.xz) / (1.0 + footprint * 16.0 / u_wave_length);
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 to_camera = normalize(u_camera - v_world);
  float facing = max(dot(n, to_camera), 0.0);
  float grazing = 1.0 - facing;
  float grazing2 = grazing * grazing;
  float fresnel = 0.02 + 0.98 * grazing2 * grazing2 * grazing;
  vec3 bounce = reflect(-to_camera, n);
  vec3 sky = mix(u_sky_horizon, u_sky_top, sqrt(max(bounce.y, 0.0)));
  vec3 reflection = sky;
  if (u_reflective > 0.5) {
    vec2 uv = (gl_FragCoord.xy - u_viewport_origin) / u_viewport_size;
    uv += n.xz * 0.03;
    vec4 mirrored = texture(u_reflection, clamp(uv, 0.001, 0.999));
    reflection = mix(sky, mirrored.rgb, mirrored.a);
  }
  float diffuse = max(dot(n, -u_sun_direction), 0.0);
  vec3 water = u_color.rgb * (u_ambient + u_sun_color * diffuse * 0.6);
  float strength = u_reflective > 0.5 ? 0.85 : 0.5;
  vec3 color = mix(water, reflection, clamp(fresnel * strength + 0.08, 0.0, 1.0));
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
  color += u_sun_color * sheen * (u_reflective > 0.5 ? 0.2 : 0.12);
  if (lobe > 0.002) color += u_sun_color * Glitter(v_world.xz, footprint) * lobe;
  o_color = vec4(ApplyFog(color, distance(u_camera, v_world)), 1.0);
}
)";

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

// Mode 0: interface (a rounded rectangle where a shape is given, else uv below zero fills and
// other uv are a glyph's coverage from the atlas); mode 1: a soft round particle; mode 2:
// plain colour.
const char* const kFlatFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_shape;
uniform int u_mode;
uniform sampler2D u_texture;
out vec4 o_color;

// Signed distance from a rectangle with rounded corners, centred on the origin.
float RoundedDistance(vec2 p, vec2 half_size, float radius) {
  vec2 q = abs(p) - half_size + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
  vec4 color = v_color;
  if (u_mode == 0) {
    if (v_shape.z > 0.0) {
      // The edge fades over one pixel, so corners show no steps.
      float d = RoundedDistance(v_uv, v_shape.xy, v_shape.z);
      color.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (v_uv.x >= 0.0) {
      color.a *= texture(u_texture, v_uv).r;
    }
  } else if (u_mode == 1) {
    float r = length(v_uv * 2.0 - 1.0);
    color.a *= 1.0 - smoothstep(0.45, 1.0, r);
  }
  if (color.a <= 0.0) discard;
  o_color = color;
}
)";

#undef BS_FOG_GLSL

}  // namespace bs::shaders
