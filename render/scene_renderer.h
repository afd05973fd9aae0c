#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/render_settings.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"
#include "render/mesh_cache.h"
#include "render/pixel_area.h"
#include "render/render_view.h"
#include "render/sea_mirror.h"
#include "render/sea_waves.h"
#include "render/shader_program.h"
#include "render/texture_cache.h"
#include "render/vertex_batch.h"

namespace bs {

class Material;
class Mesh;
class MeshRenderer;
class World;

// The look of the frame that every camera shares: the sun, the ambient light, fog, sky, the
// graphics level and the sea's mode.
struct SceneLook {
  Vec3 sun_direction;
  Color sun_color;
  Color ambient;
  bool fog = false;
  RenderSettings::FogMode fog_mode = RenderSettings::FogMode::kLinear;
  Color fog_color;
  float fog_start = 0.0f;
  float fog_end = 300.0f;
  float fog_density = 0.01f;
  Color sky_top;
  Color sky_horizon;
  // Share of the sky's light that reaches surfaces, in the sun or in shade: what keeps a hull
  // turned away from the sun from going black.
  float sky_fill = 0.6f;
  // Without fog, clear air still fades far things into the horizon's colour: the distance at
  // which a surface keeps about a third of its own colour. 0 for none.
  float haze_distance = 1200.0f;
  float time = 0.0f;
  // From the player's graphics level: frames that may show the sea's mirror again, the
  // reflective sea (unless the sea's material says otherwise) and the sun's glitter on it.
  int mirror_showings = 0;
  bool reflective_sea = false;
  bool sun_glitter = false;

  static SceneLook Of(World& world);
};

// Draws the 3D scene seen by one view: sky, meshes by material ("Standard" lit, "Unlit",
// "Sea" with its waves and reflection, then those with a main texture (shadows on the water),
// transparent ones last, far to near), line ribbons, particle billboards and, over all of it,
// the meshes whose material asks to be an overlay.
class SceneRenderer {
 public:
  // The default colour of a sea whose material leaves it white.
  static constexpr Color kDefaultSeaColor{0.05f, 0.22f, 0.33f, 1.0f};

  bool Init(std::string& error);
  ~SceneRenderer();

  void Draw(World& world, const RenderView& view, const SceneLook& look);
  // Only the overlays of the view (sights and the like, over everything): for a view whose Draw
  // left them out, drawn over it once it has been brought to the screen's size.
  void DrawOverlays(World& world, const RenderView& view, const SceneLook& look);
  // Meshes, seas, ribbons, particles and mirrors drawn in the last Draw.
  struct Counts {
    int meshes = 0;
    int seas = 0;
    int lines = 0;
    int particles = 0;
    int triangles = 0;  // of meshes, in every pass
    int mirrors = 0;    // drawings of the sea's mirror
  };
  const Counts& counts() const { return counts_; }

 private:
  struct MeshItem {
    std::shared_ptr<Mesh> mesh;
    Matrix4 model;
    const Material* material = nullptr;
    float distance = 0.0f;
  };
  struct TexturedItem {
    MeshItem mesh;
    TextureHandle texture;
  };
  struct SeaItem {
    std::shared_ptr<Mesh> mesh;  // nullptr: open sea to the horizon
    Matrix4 model;
    const Material* material = nullptr;
    float height = 0.0f;
  };

  void Collect(World& world, const RenderView& view);
  void DrawCollectedOverlays(const RenderView& view, const SceneLook& look);
  // Clears what the view's camera asks to; true when the sky is to fill what the scene leaves.
  bool ClearView(const RenderView& view);
  bool BuildSeaPrograms(std::string& error);
  void DrawSky(const Matrix4& view_projection, const SceneLook& look);
  void DrawMeshes(const std::vector<MeshItem>& items, const Matrix4& view_projection,
                  const Vec3& eye, const SceneLook& look, const float* cut_below);
  // Whether a sea mirrors the scene: its material says so, else the graphics level.
  static bool Reflective(const SeaItem& sea, const SceneLook& look);
  void DrawSeas(const RenderView& view, const SceneLook& look);
  void SetSeaUniforms(ShaderProgram& program, const RenderView& view, const SceneLook& look,
                      const SeaItem& sea, bool mirrored);
  static void Scissor(const RenderView& view, const PixelArea& area);
  // Brings the sea's wave tile up to the time and binds it for the sea's program.
  void SetWaves(ShaderProgram& program, float height, float length, float time);
  // Draws the solid scene into the sea's mirror anew.
  // Blended over what is drawn, far to near, depth tested but not written.
  void DrawTextured(const RenderView& view, const SceneLook& look);
  void DrawMirror(const World& world, const RenderView& view, const SceneLook& look, float height);
  void DrawLines(World& world, const RenderView& view);
  void DrawParticles(World& world, const RenderView& view);
  void SetFog(ShaderProgram& program, const SceneLook& look);

  ShaderProgram mesh_program_;
  ShaderProgram mesh_above_program_;  // for the sea's mirror
  ShaderProgram sky_program_;
  // By [reflective][glittering].
  ShaderProgram sea_programs_[2][2];
  ShaderProgram ribbon_program_;
  ShaderProgram particle_program_;
  ShaderProgram textured_program_;
  MeshCache mesh_cache_;
  TextureCache texture_cache_;
  std::unique_ptr<VertexBatch> batch_;
  std::shared_ptr<Mesh> open_sea_;
  unsigned int empty_vao_ = 0;
  unsigned int wave_texture_ = 0;
  std::unique_ptr<SeaWaves> waves_;
  std::vector<std::uint8_t> wave_texels_;
  bool waves_filled_ = false;
  float waves_height_ = 0.0f;
  float waves_length_ = 0.0f;
  float waves_time_ = 0.0f;
  SeaMirror mirror_;

  std::vector<MeshItem> opaque_;
  std::vector<MeshItem> transparent_;
  std::vector<TexturedItem> textured_;
  std::vector<MeshItem> overlay_;
  std::vector<SeaItem> seas_;
  Counts counts_;
};

}  // namespace bs
