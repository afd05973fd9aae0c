/*
 * Draws a world's 3D scene through one view with OpenGL ES 3. Collect sorts the renderers into
 * lists by material, and the passes then walk those lists: the sea's mirror if it is due, solid
 * meshes, seas, sky, and last the blended things. The passes share GL state, so each depends on
 * the depth, blend and scissor settings left by the one before and puts back what it changes. Init
 * has to succeed first, as the programs, the vertex batch and the wave texture come from it. The
 * mesh lists hold only until the next Collect.
 */
#include "render/scene_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/graphics_level.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/graphics/particle_simulation.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/quality_settings.h"
#include "engine/graphics/render_settings.h"
#include "engine/graphics/texture_registry.h"
#include "engine/physics/plane_collider.h"
#include "render/shaders.h"
#include "render/view_culling.h"

namespace bs {
namespace {

// A scene without a sun of its own is lit from high in the south-east.
constexpr Vec3 kDefaultSunAngles{50.0f, -30.0f, 0.0f};
constexpr float kDefaultWaveHeight = 0.12f;
constexpr float kDefaultWaveLength = 9.0f;
constexpr float kGlitterBrightness = 1.6f;
constexpr const char* kSeaShader = "Sea";
constexpr const char* kUnlitShader = "Unlit";

// Like the other setters here, this writes to the program currently in use, so Use() has to come
// first. GL_FALSE means the sixteen floats go up as they are stored, without a transpose.
void SetMatrix(ShaderProgram& p, const char* name, const Matrix4& m) {
  glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m.data());
}
void SetVec3(ShaderProgram& p, const char* name, Vec3 v) {
  glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}
void SetRgb(ShaderProgram& p, const char* name, Color c) {
  glUniform3f(p.Uniform(name), c.r, c.g, c.b);
}
void SetRgba(ShaderProgram& p, const char* name, Color c) {
  glUniform4f(p.Uniform(name), c.r, c.g, c.b, c.a);
}
// Alpha is left alone: this dims or brightens light without changing how opaque a colour is.
// Times, by contrast, multiplies alpha too, so a half-transparent tint halves it.
Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The range check comes before the shift, because shifting by a negative count or by 32 and more
// is undefined. With mask 0b100, layer 2 is seen and layer 1 is not.
bool Visible(const GameObject& object, LayerMask mask) {
  int layer = object.layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// The sky's colour at the horizon, which fog takes over when the scene has it.
Color Horizon(const SceneLook& look) {
  return look.fog ? look.fog_color : look.sky_horizon;
}

}  // namespace

// Gathers the look from the world's lights, render settings, clock and quality level. It reads
// nothing of a camera, so one result can serve each view of a frame. sky_fill and haze_distance
// are not set here and keep their defaults.
SceneLook SceneLook::Of(World& world) {
  SceneLook look;
  const Light* sun = nullptr;
  for (const Light* light : world.FindObjectsOfType<Light>()) {
    // The first enabled directional light found is the sun; further ones have no effect on the
    // look.
    if (light->isActiveAndEnabled() && light->type() == Light::Type::kDirectional) {
      sun = light;
      break;
    }
  }
  if (sun != nullptr) {
    look.sun_direction = sun->transform().forward().normalized();
    // Intensity is folded into the colour, so the shaders get one value: intensity 1.5 on (1, 0.8,
    // 0.6) gives (1.5, 1.2, 0.9).
    look.sun_color = Scaled(sun->color(), sun->intensity());
  } else {
    look.sun_direction = (Quat::Euler(kDefaultSunAngles) * Vec3::forward()).normalized();
    look.sun_color = Color::white();
  }
  const RenderSettings& settings = RenderSettings::Of(world);
  look.ambient = settings.ambient_light;
  look.fog = settings.fog;
  look.fog_mode = settings.fog_mode;
  look.fog_color = settings.fog_color;
  look.fog_start = settings.fog_start_distance;
  look.fog_end = settings.fog_end_distance;
  look.fog_density = settings.fog_density;
  look.sky_top = settings.skybox ? settings.skybox->color() : settings.sky_color;
  look.sky_horizon = settings.sky_horizon_color;
  look.time = world.time().time();
  const GraphicsLevel& level = GraphicsLevel::Of(QualitySettings::Of(world).GetQualityLevel());
  look.mirror_showings = level.mirror_showings;
  look.reflective_sea = level.reflective_sea;
  look.sun_glitter = level.sun_glitter;
  return look;
}

// Needs a current GL context. The programs are built first and the chain stops at the first
// failure, leaving its message in error; batch_ and open_sea_ are then still null, so nothing may
// be drawn after a false result.
bool SceneRenderer::Init(std::string& error) {
  if (!mesh_program_.Build(shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !mesh_above_program_.Build(shaders::kMeshVertex, shaders::kMeshAboveFragment, error) ||
      !sky_program_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !BuildSeaPrograms(error) ||
      !ribbon_program_.Build(shaders::kFlatVertex,
                             shaders::FlatFragment(shaders::FlatLook::kPlain).c_str(), error) ||
      !particle_program_.Build(shaders::kFlatVertex,
                               shaders::FlatFragment(shaders::FlatLook::kParticle).c_str(),
                               error) ||
      !textured_program_.Build(shaders::kTexturedVertex, shaders::kTexturedFragment, error)) {
    return false;
  }
  batch_ = std::make_unique<VertexBatch>();
  // One mesh serves each open sea. Collect scales it by the view's far clip, so it reaches as far
  // as the view does.
  open_sea_ = MeshShapes::PlaneGrid(2.0f, 2.0f, 1, 1);
  // Holds no vertex attributes: DrawSky binds it to issue three vertices without any buffer.
  glGenVertexArrays(1, &empty_vao_);
  glGenTextures(1, &wave_texture_);
  glBindTexture(GL_TEXTURE_2D, wave_texture_);
  // Only storage is reserved here. SetWaves writes the texels later with glTexSubImage2D, so size
  // and format have to match in both places.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, SeaWaves::kTexels, SeaWaves::kTexels, 0, GL_RG,
               GL_UNSIGNED_BYTE, nullptr);
  // There are no mipmaps, and GL's default minifying filter expects them: without this line the
  // texture would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating lets a single tile of waves cover a sea of any size.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

bool SceneRenderer::BuildSeaPrograms(std::string& error) {
  // Builds all four variants up front, so DrawSeas can switch between them by index when the
  // graphics level or a material changes. The loop order must match the [reflective][glitter]
  // indexing used there.
  for (int reflective = 0; reflective < 2; ++reflective) {
    for (int glitter = 0; glitter < 2; ++glitter) {
      const std::string fragment = shaders::SeaFragment(reflective != 0, glitter != 0);
      if (!sea_programs_[reflective][glitter].Build(shaders::kSeaVertex, fragment.c_str(), error)) {
        return false;
      }
    }
  }
  return true;
}

// The GL context has to be current still. The names stay 0 when Init failed before making them,
// and then there is nothing to delete.
SceneRenderer::~SceneRenderer() {
  if (empty_vao_ != 0) glDeleteVertexArrays(1, &empty_vao_);
  if (wave_texture_ != 0) glDeleteTextures(1, &wave_texture_);
}

// Puts each visible renderer into one list at most, and the order of the tests decides which: the
// sea shader wins over a main texture, a texture over the overlay flag, and that flag over
// transparency. Items keep a share in their mesh but only a bare pointer to their material, which
// must outlive the drawing.
void SceneRenderer::Collect(World& world, const RenderView& view) {
  opaque_.clear();
  transparent_.clear();
  textured_.clear();
  overlay_.clear();
  const TextureRegistry& textures = TextureRegistry::Of(world);
  seas_.clear();
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !Visible(r->gameObject(), view.culling_mask)) continue;
    const MeshFilter* filter = r->gameObject().GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->triangleCount() == 0) {
      continue;
    }
    const Material* material = r->sharedMaterial().get();
    Matrix4 model = r->transform().localToWorldMatrix();
    if (material != nullptr && material->shader() == kSeaShader) {
      seas_.push_back({filter->sharedMesh(), model, material, r->transform().position().y});
      continue;
    }
    // Distance is taken from the centre of the bounds to the eye, one value for the whole mesh. It
    // serves only for sorting, so large meshes that overlap are ordered by their centres.
    MeshItem item{filter->sharedMesh(), model, material,
                  Vec3::Distance(r->bounds().center, view.position)};
    if (material != nullptr && !material->mainTexture().empty()) {
      // A texture nobody registered draws nothing.
      if (TextureHandle texture = textures.Find(material->mainTexture())) {
        textured_.push_back({item, std::move(texture)});
      }
      continue;
    }
    if (material != nullptr && material->GetFloat(Material::kOverlay) > 0.5f) {
      overlay_.push_back(item);
    } else {
      (material != nullptr && material->transparent() ? transparent_ : opaque_).push_back(item);
    }
  }
  // The physics' sea with no renderer of its own is drawn as open sea out to the horizon.
  for (PlaneCollider* plane : world.FindObjectsOfType<PlaneCollider>()) {
    const GameObject& object = plane->gameObject();
    bool water = object.tag() == "Water" || world.layers().LayerToName(object.layer()) == "Water";
    if (!plane->isActiveAndEnabled() || !water || object.GetComponent<MeshRenderer>() != nullptr ||
        !Visible(object, view.culling_mask)) {
      continue;
    }
    float height = plane->transform().position().y;
    Vec3 centre{view.position.x, height, view.position.z};
    // The plane is centred under the eye and moves with it, so its edge stays at the far clip's
    // distance wherever the camera goes. Its own x and z are ignored; only its height counts.
    seas_.push_back({nullptr, Matrix4::TRS(centre, Quat::Identity(), Vec3::one() * view.far_clip),
                     nullptr, height});
  }
  // Blended items need the farthest first, since each is laid over what is already there. opaque_
  // stays unsorted because the depth test settles what hides what.
  auto far_first = [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; };
  std::sort(transparent_.begin(), transparent_.end(), far_first);
  std::sort(overlay_.begin(), overlay_.end(), far_first);
  std::sort(textured_.begin(), textured_.end(), [&](const TexturedItem& a, const TexturedItem& b) {
    return far_first(a.mesh, b.mesh);
  });
}

// Squeezes four kinds of fade into one formula, so the shaders need no branch on the mode. Powers
// of e become powers of 2 through e^x = 2^(x * log2 e). The starting value (1, 0, 0, 0) keeps the
// full colour at any distance.
void SceneRenderer::SetFog(ShaderProgram& p, const SceneLook& look) {
  // u_fog = (a, b, c, e): the colour kept at distance d is clamp(a + b d) * 2^(d (c + e d)).
  constexpr float kLog2e = 1.442695f;
  float fog[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  if (!look.fog) {
    // At d = 1200 with the default haze the exponent is -1.44, and 2^-1.44 is 0.37, the third that
    // the header speaks of.
    if (look.haze_distance > 0.0f) fog[2] = -kLog2e / look.haze_distance;
  } else {
    switch (look.fog_mode) {
      case RenderSettings::FogMode::kLinear: {
        // The floor keeps the divisions below finite when start and end coincide; the fog then
        // sets in as a sharp edge at the end distance.
        const float span = std::max(look.fog_end - look.fog_start, 0.0001f);
        // This is (end - d) / span split in two. From 100 to 300, a is 1.5 and b is -0.005: at 100
        // all the colour is kept, at 200 half, at 300 none.
        fog[0] = look.fog_end / span;
        fog[1] = -1.0f / span;
        break;
      }
      case RenderSettings::FogMode::kExponential:
        fog[2] = -kLog2e * look.fog_density;
        break;
      case RenderSettings::FogMode::kExponentialSquared:
        // Density is squared because the exponent is -(density * d)^2. With 0.01, 0.78 of the
        // colour is kept at 50 and 0.37 at 100, where plain exponential fog keeps 0.61 and 0.37.
        fog[3] = -kLog2e * look.fog_density * look.fog_density;
        break;
    }
  }
  SetRgb(p, "u_fog_color", Horizon(look));
  glUniform4fv(p.Uniform("u_fog"), 1, fog);
}

// glClear obeys the scissor and the depth mask. Draw therefore sets the scissor to the view
// beforehand, and depth writes have to be on by the time this runs.
bool SceneRenderer::ClearView(const RenderView& view) {
  // A target the frame has only just cleared holds no depth yet: clearing it again would cost a
  // software GPU a pass over every pixel.
  const GLbitfield depth = view.fresh_target ? 0 : GL_DEPTH_BUFFER_BIT;
  switch (view.clear) {
    case Camera::ClearFlags::kSolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | depth);
      return false;
    case Camera::ClearFlags::kDepthOnly:
      if (depth != 0) glClear(depth);
      return false;
    case Camera::ClearFlags::kNothing:
      return false;
    default:
      // The colour is not cleared here, since the sky is going to cover each pixel that the scene
      // leaves free.
      if (depth != 0) glClear(depth);
      return true;
  }
}

void SceneRenderer::DrawSky(const Matrix4& view_projection, const SceneLook& look) {
  // Drawn after the solid scene at the far plane, so only the pixels that nothing covers pay
  // for the sky.
  glEnable(GL_DEPTH_TEST);
  // The sky lies at the very depth that a clear leaves behind, so it passes only if equal depths
  // do; GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_program_.Use();
  // The inverse takes a point on the screen back into the world, which gives the direction to look
  // up in the sky.
  SetMatrix(sky_program_, "u_inverse_view_proj", view_projection.inverse());
  SetRgb(sky_program_, "u_sky_top", look.sky_top);
  SetRgb(sky_program_, "u_sky_horizon", Horizon(look));
  SetVec3(sky_program_, "u_sun_direction", look.sun_direction);
  SetRgb(sky_program_, "u_sun_color", look.sun_color);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Serves the solid, transparent and overlay passes and the mirror alike; blending and depth state
// are the caller's business. A non-null cut_below is a plane of four floats and selects the
// program that drops what lies beneath it.
void SceneRenderer::DrawMeshes(const std::vector<MeshItem>& items, const Matrix4& view_projection,
                               const Vec3& eye, const SceneLook& look, const float* cut_below) {
  if (items.empty()) return;
  ShaderProgram& program = cut_below != nullptr ? mesh_above_program_ : mesh_program_;
  program.Use();
  SetMatrix(program, "u_view_proj", view_projection);
  SetRgb(program, "u_ambient", look.ambient);
  // The sky's light from above, half overhead blue and half horizon; from below the sea gives
  // back a third of the horizon's.
  const Color horizon = Horizon(look);
  SetRgb(program, "u_sky_light", Scaled(Color::Lerp(horizon, look.sky_top, 0.5f), look.sky_fill));
  SetRgb(program, "u_ground_light", Scaled(horizon, 0.35f * look.sky_fill));
  SetVec3(program, "u_sun_direction", look.sun_direction);
  SetRgb(program, "u_sun_color", look.sun_color);
  SetVec3(program, "u_camera", eye);
  // The dot product of this plane with any point (x, y, z, 1) is 1, so nothing falls on its
  // negative side.
  constexpr float kKeepAll[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glUniform4fv(program.Uniform("u_clip_plane"), 1, cut_below != nullptr ? cut_below : kKeepAll);
  SetFog(program, look);
  for (const MeshItem& item : items) {
    // Tested against the matrix of this pass, not the camera's: the mirror sees things that the
    // view itself does not.
    if (OutsideView(item.mesh->bounds(), item.model, view_projection)) continue;
    const GpuMesh& gpu = mesh_cache_.Get(item.mesh);
    SetMatrix(program, "u_model", item.model);
    // Normals need the inverse transpose to stay square to a stretched surface. Stretch x by 2 and
    // the tangent (1, -1, 0) becomes (2, -1, 0); the normal (1, 1, 0) becomes (0.5, 1, 0), still
    // at right angles, while the model matrix would give (2, 1, 0).
    SetMatrix(program, "u_normal_matrix", item.model.inverse().transpose());
    Color color = item.material != nullptr ? item.material->color() : Color::white();
    SetRgba(program, "u_color", color);
    // A mesh without a material is drawn white and lit; only the "Unlit" shader name turns the
    // light off.
    bool lit = item.material == nullptr || item.material->shader() != kUnlitShader;
    glUniform1f(program.Uniform("u_lit"), lit ? 1.0f : 0.0f);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    counts_.triangles += gpu.index_count / 3;
  }
  glBindVertexArray(0);
}

void SceneRenderer::DrawTextured(const RenderView& view, const SceneLook& look) {
  if (textured_.empty()) return;
  ShaderProgram& program = textured_program_;
  program.Use();
  SetMatrix(program, "u_view_proj", view.view_projection);
  SetVec3(program, "u_camera", view.position);
  SetFog(program, look);
  glUniform1i(program.Uniform("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (const TexturedItem& item : textured_) {
    // Never null here: Collect fills textured_ only from materials that name a main texture.
    const Material& material = *item.mesh.material;
    const GpuMesh& gpu = mesh_cache_.Get(item.mesh.mesh);
    glBindTexture(GL_TEXTURE_2D, texture_cache_.Get(item.texture));
    SetMatrix(program, "u_model", item.mesh.model);
    SetRgba(program, "u_color", material.color());
    const Vec2 scale = material.mainTextureScale();
    const Vec2 offset = material.mainTextureOffset();
    glUniform4f(program.Uniform("u_uv_transform"), scale.x, scale.y, offset.x, offset.y);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    counts_.triangles += gpu.index_count / 3;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Begin, the drawing, the Hold calls and End have to run in this order. Only opaque_ is mirrored,
// so transparent and textured meshes, ribbons and particles do not show in the water.
void SceneRenderer::DrawMirror(const World& world, const RenderView& view, const SceneLook& look,
                               float height) {
  const SeaMirror::Pass pass = mirror_.Begin(view, height);
  DrawMeshes(opaque_, pass.view_projection, pass.eye, look, pass.above.data());
  for (const MeshItem& item : opaque_) {
    // The same test as in DrawMeshes, so the mirror is told of exactly the meshes drawn into it.
    // DrawSeas later reads the area this adds up to.
    if (!OutsideView(item.mesh->bounds(), item.model, pass.view_projection)) {
      mirror_.Hold(item.mesh->bounds(), item.model);
    }
  }
  mirror_.End(world, view);
  ++counts_.mirrors;
}

void SceneRenderer::SetWaves(ShaderProgram& program, float height, float length, float time) {
  // The wave set depends on height and length alone and is rebuilt only when one of them changes.
  // Clearing waves_filled_ then forces an upload even if the time stands still, as in a paused
  // game.
  if (!waves_ || height != waves_height_ || length != waves_length_) {
    waves_ = std::make_unique<SeaWaves>(height, length);
    waves_height_ = height;
    waves_length_ = length;
    waves_filled_ = false;
  }
  const SeaWaves& waves = *waves_;
  // Waves live on unit 1, because unit 0 carries the mirror's texture while a reflective sea is
  // drawn.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, wave_texture_);
  // Every camera of a frame sees the same waves: they are worked out once.
  if (!waves_filled_ || time != waves_time_) {
    waves.Fill(time, wave_texels_);
    // Rows are packed tightly at two bytes a texel, whereas GL expects rows to start on multiples
    // of 4 by default. The default is put back below for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SeaWaves::kTexels, SeaWaves::kTexels, GL_RG,
                    GL_UNSIGNED_BYTE, wave_texels_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    waves_filled_ = true;
    waves_time_ = time;
  }
  // Back to unit 0, so that a later bind does not replace the wave texture.
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(program.Uniform("u_waves"), 1);
  glUniform1f(program.Uniform("u_wave_tile"), 1.0f / waves.tileSize());
  glUniform1f(program.Uniform("u_steepest"), waves.steepest());
  // Waves finer than a pixel would shimmer: they calm down as a pixel covers more of them.
  glUniform1f(program.Uniform("u_calm"), 16.0f / length);
}

// Puts the program in use and sets what both kinds of sea share; the caller adds the mirror's own
// uniforms afterwards. The mirrored flag concerns the sea's brightness and not which program is
// passed, so a plain program can get true.
void SceneRenderer::SetSeaUniforms(ShaderProgram& program, const RenderView& view,
                                   const SceneLook& look, const SeaItem& sea, bool mirrored) {
  program.Use();
  SetMatrix(program, "u_view_proj", view.view_projection);
  SetMatrix(program, "u_model", sea.model);
  SetVec3(program, "u_sun_direction", look.sun_direction);
  SetVec3(program, "u_camera", view.position);
  SetRgb(program, "u_sky_top", look.sky_top);
  SetRgb(program, "u_sky_horizon", Horizon(look));
  glUniform1f(program.Uniform("u_time"), look.time);
  // How wide one of the view's pixels is: an angle with perspective, else a width on the water.
  const float pixel =
      2.0f / (std::max(std::abs(view.projection(1, 1)), 1e-6f) * static_cast<float>(view.height));
  // The last element is 0 in a perspective matrix and 1 in an orthographic one.
  const bool perspective = view.projection(3, 3) == 0.0f;
  glUniform2f(program.Uniform("u_pixel"), perspective ? pixel : 0.0f, perspective ? 0.0f : pixel);
  SetFog(program, look);
  const Material* m = sea.material;
  Color color = m != nullptr ? m->color() : Color::white();
  // White counts as "no colour chosen", which covers a missing material as well. One channel below
  // 1 is enough to keep the material's own colour.
  if (color.r >= 1.0f && color.g >= 1.0f && color.b >= 1.0f) color = kDefaultSeaColor;
  SetRgb(program, "u_water_shade", Times(color, look.ambient));
  SetRgb(program, "u_water_sun", Scaled(Times(color, look.sun_color), 0.6f));
  float wave_height =
      m != nullptr ? m->GetFloat("WaveHeight", kDefaultWaveHeight) : kDefaultWaveHeight;
  float wave_length =
      m != nullptr ? m->GetFloat("WaveLength", kDefaultWaveLength) : kDefaultWaveLength;
  // A negative height becomes flat water, and the floor on length protects the divisions in
  // SetWaves.
  SetWaves(program, std::max(0.0f, wave_height), std::max(0.1f, wave_length), look.time);
  // A reflective sea shows more of what it mirrors and a brighter sheen.
  glUniform1f(program.Uniform("u_mirror_share"), mirrored ? 0.85f : 0.5f);
  SetRgb(program, "u_sheen", Scaled(look.sun_color, mirrored ? 0.2f : 0.12f));
  // Set only under the flag by which DrawSeas picks the glitter variant, so the uniform goes to
  // programs built for it.
  if (look.sun_glitter) SetRgb(program, "u_glitter", Scaled(look.sun_color, kGlitterBrightness));
}

bool SceneRenderer::Reflective(const SeaItem& sea, const SceneLook& look) {
  const Material* m = sea.material;
  // The material has the last word in both directions: a "Reflective" of 0 keeps a sea plain even
  // at a level that mirrors.
  return m != nullptr && m->HasFloat("Reflective") ? m->GetFloat("Reflective") > 0.5f
                                                   : look.reflective_sea;
}

// Draws each sea either whole with the plain program or, when mirrored, in up to five scissored
// pieces: the area the mirror holds with the reflective program and the bands around it with the
// plain one. The same mesh is drawn for each piece, and the scissor limits the pixels that pay for
// it.
void SceneRenderer::DrawSeas(const RenderView& view, const SceneLook& look) {
  for (const SeaItem& sea : seas_) {
    const bool mirrored = Reflective(sea, look) && mirror_.drawn();
    const int glitter = look.sun_glitter ? 1 : 0;
    ShaderProgram& plain = sea_programs_[0][glitter];
    const GpuMesh& gpu = mesh_cache_.Get(sea.mesh ? sea.mesh : open_sea_);
    glBindVertexArray(gpu.vao);
    if (!mirrored) {
      SetSeaUniforms(plain, view, look, sea, false);
      glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
      continue;
    }
    // Only where the mirror holds something does the sea read it; elsewhere it would find
    // nothing but the sky, which the plain program shows the same without reading the mirror.
    // Held within the view: the mirror belongs to a view of the same size.
    const PixelArea& held = mirror_.area();
    if (!held.empty()) {
      ShaderProgram& program = sea_programs_[1][glitter];
      SetSeaUniforms(program, view, look, sea, true);
      // Origin and scale turn a screen pixel into a 0 to 1 place in the view: with x = 640 and
      // width 640, pixel 960 gives (960 - 640) / 640 = 0.5.
      glUniform2f(program.Uniform("u_viewport_origin"), static_cast<float>(view.x),
                  static_cast<float>(view.y));
      glUniform2f(program.Uniform("u_viewport_scale"), 1.0f / static_cast<float>(view.width),
                  1.0f / static_cast<float>(view.height));
      glUniform1i(program.Uniform("u_reflection"), 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, mirror_.texture());
      Scissor(view, held);
      glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    }
    // Passing true although this program reads no mirror gives both parts the same mirror share
    // and sheen, so no seam shows where they meet.
    SetSeaUniforms(plain, view, look, sea, true);
    if (held.empty()) {
      glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
      continue;
    }
    // Below, above, left and right of the held area, without overlap. In an 800 by 600 view
    // holding (200, 100) to (500, 300), the bands cover 80000, 240000, 40000 and 60000 pixels,
    // which with the held 60000 make up the full 480000.
    const PixelArea around[4] = {{0, 0, view.width, held.y0},
                                 {0, held.y1, view.width, view.height},
                                 {0, held.y0, held.x0, held.y1},
                                 {held.x1, held.y0, view.width, held.y1}};
    for (const PixelArea& part : around) {
      if (part.empty()) continue;
      Scissor(view, part);
      glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    }
    // The scissor goes back to the whole view for the next sea and the passes that follow.
    glScissor(view.x, view.y, view.width, view.height);
  }
  glBindVertexArray(0);
}

void SceneRenderer::Scissor(const RenderView& view, const PixelArea& area) {
  // Areas are counted from the view's own corner and x1, y1 lie just outside them: 200 to 500 in a
  // view at x = 640 becomes a box at 840, 300 wide.
  glScissor(view.x + area.x0, view.y + area.y0, area.x1 - area.x0, area.y1 - area.y0);
}

// Turns each line into a ribbon that faces the camera and collects all of them in the batch, so
// that a single Flush draws them.
void SceneRenderer::DrawLines(World& world, const RenderView& view) {
  for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
    if (!line->isActiveAndEnabled() || !Visible(line->gameObject(), view.culling_mask)) continue;
    std::vector<Vec3> points = line->WorldPositions();
    // Two points at least also keep n - 1 above zero in the division below.
    if (points.size() < 2) continue;
    if (line->loop()) points.push_back(points.front());
    const Material* material = line->sharedMaterial().get();
    Color tint = material != nullptr ? material->color() : Color::white();
    std::size_t n = points.size();
    std::vector<Vec3> sides(n);
    std::vector<Color> colors(n);
    for (std::size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      // The direction runs from the previous point to the next, which splits the angle at a bend.
      // At either end the index is clamped, so only the one adjoining segment counts.
      Vec3 tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
      // Square to both the line and the direction to the eye, so the ribbon shows its full width
      // from where the camera stands.
      Vec3 side = Vec3::Cross(tangent, view.position - points[i]).normalized();
      sides[i] = side * (line->WidthAt(t) * 0.5f);
      colors[i] = Times(line->ColorAt(t), tint);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // Neighbouring quads use the same sides at the point they share, so the ribbon has no gaps
      // at its bends.
      const Vec3 corners[4] = {points[i] - sides[i], points[i] + sides[i],
                               points[i + 1] + sides[i + 1], points[i + 1] - sides[i + 1]};
      const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const Color c[4] = {colors[i], colors[i], colors[i + 1], colors[i + 1]};
      batch_->AddQuad(corners, uv, c);
    }
    ++counts_.lines;
  }
  if (batch_->empty()) return;
  ribbon_program_.Use();
  SetMatrix(ribbon_program_, "u_view_proj", view.view_projection);
  batch_->Flush();
}

// Goes over the systems twice, alpha-blended ones first and additive ones second, because the
// blend function holds for a whole Flush and the two cannot share one.
void SceneRenderer::DrawParticles(World& world, const RenderView& view) {
  ParticleSimulation* simulation = world.FindSystem<ParticleSimulation>();
  if (simulation == nullptr) return;
  VertexBatch& batch = *batch_;
  particle_program_.Use();
  SetMatrix(particle_program_, "u_view_proj", view.view_projection);
  for (int pass = 0; pass < 2; ++pass) {
    bool additive = pass == 1;
    for (const ParticleSystem* system : simulation->systems()) {
      if (!Visible(system->gameObject(), view.culling_mask)) continue;
      const ParticleLook& look = system->look();
      if ((look.blend == ParticleLook::Blend::kAdditive) != additive) continue;
      Color tint = system->material() ? Times(system->material()->color(), look.tint) : look.tint;
      for (const Particle& p : system->particles()) {
        Vec3 centre = system->WorldPosition(p);
        float half = system->CurrentSize(p) * 0.5f;
        float angle = p.rotation * 3.14159265f / 180.0f;
        float c = std::cos(angle), s = std::sin(angle);
        // Turns the view's own axes by the particle's angle, so the quad faces the camera however
        // it spins. At 90 degrees c is 0 and s is 1: right becomes the view's up, and up becomes
        // the view's left.
        Vec3 right = (view.right * c + view.up * s) * half;
        Vec3 up = (view.up * c - view.right * s) * half;
        const Vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                                 centre - right + up};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch.AddQuad(corners, uv, Times(system->CurrentColor(p), tint));
        ++counts_.particles;
      }
    }
    // AddQuad only collects; the blend function matters at Flush. GL_ONE adds the particle's light
    // to what lies behind instead of covering it.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    batch.Flush();
  }
  // The overlays drawn next rely on ordinary blending.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneRenderer::DrawCollectedOverlays(const RenderView& view, const SceneLook& look) {
  // Sights and the like lie over everything, unfogged.
  if (overlay_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  // Fog and haze both have to go: with fog alone switched off, SetFog would fall back to the haze.
  SceneLook clear_air = look;
  clear_air.fog = false;
  clear_air.haze_distance = 0.0f;
  DrawMeshes(overlay_, view.view_projection, view.position, clear_air, nullptr);
  glEnable(GL_DEPTH_TEST);
}

// Collects afresh, because this view may differ from the one last drawn. It sets its own viewport,
// scissor and blending and clears nothing, so the picture underneath stays.
void SceneRenderer::DrawOverlays(World& world, const RenderView& view, const SceneLook& look) {
  Collect(world, view);
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawCollectedOverlays(view, look);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// Runs the passes in the order that blending and depth need: whatever writes depth first, then the
// sky in the gaps, then the blended things over both. The counts start afresh, so they describe
// this view alone.
void SceneRenderer::Draw(World& world, const RenderView& view, const SceneLook& look) {
  counts_ = Counts{};
  Collect(world, view);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const bool any_reflective = std::any_of(
      seas_.begin(), seas_.end(), [&](const SeaItem& sea) { return Reflective(sea, look); });
  if (!any_reflective) {
    mirror_.Forget();
  } else if (!mirror_.ShowAgain(world, view, look.mirror_showings)) {
    DrawMirror(world, view, look, seas_.front().height);
  }

  // Set only after the mirror, whose drawing uses a target of its own. The scissor has to be on
  // before ClearView, or the clear would spill over other views' parts of the screen.
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  const bool sky = ClearView(view);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawMeshes(opaque_, view.view_projection, view.position, look, nullptr);
  if (!seas_.empty()) DrawSeas(view, look);
  if (sky) DrawSky(view.view_projection, look);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended things are still hidden by solid ones but write no depth, so they do not cut holes in
  // each other.
  glDepthMask(GL_FALSE);
  DrawTextured(view, look);
  DrawMeshes(transparent_, view.view_projection, view.position, look, nullptr);
  DrawLines(world, view);
  DrawParticles(world, view);
  if (!view.overlays_apart) DrawCollectedOverlays(view, look);
  // Depth writes must be on again, or the next view's depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  // Counts what was collected, including meshes that a pass then skipped as outside the view.
  counts_.meshes =
      static_cast<int>(opaque_.size() + transparent_.size() + textured_.size() + overlay_.size());
  counts_.seas = static_cast<int>(seas_.size());
  // Comes after the last pass, when the buffers and textures fetched from the caches for this view
  // are no longer in use here.
  mesh_cache_.Collect();
  texture_cache_.Collect();
}

}  // namespace bs
