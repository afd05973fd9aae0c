#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"
#include "render/mesh_cache.h"
#include "render/render_view.h"
#include "render/sea_waves.h"
#include "render/shader_program.h"
#include "render/vertex_batch.h"

namespace bs {

class Material;
class Mesh;
class MeshRenderer;
class World;

// The look of the frame that every camera shares: the sun, the ambient light, fog, sky and
// the sea's mode.
struct SceneLook {
  Vec3 sun_direction;
  Color sun_color;
  Color ambient;
  int fog_mode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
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
  // The graphics level asks for the reflective sea (levels 2 and 3) unless the sea's material
  // says otherwise.
  bool reflective_sea = false;
  // How many frames may show the sea's mirror again after it was drawn: level 2 redraws it every
  // third frame. Only right when one camera draws the frame.
  int mirror_reuse = 0;
  // The sun sparkles on the water at level 3: of all the sea's looks the dearest to a software
  // GPU.
  bool sun_glitter = false;

  static SceneLook Of(World& world);
};

// Draws the 3D scene seen by one view: sky, meshes by material ("Standard" lit, "Unlit",
// "Sea" with its waves and reflection, transparent ones last, far to near), line ribbons,
// particle billboards and, over all of it, the meshes whose material asks to be an overlay.
class SceneRenderer {
 public:
  // The default colour of a sea whose material leaves it white.
  static constexpr Color kDefaultSeaColor{0.05f, 0.22f, 0.33f, 1.0f};

  bool Init(std::string& error);
  ~SceneRenderer();

  void Draw(World& world, const RenderView& view, const SceneLook& look);
  // Meshes, seas, ribbons and particles drawn in the last Draw.
  struct Counts {
    int meshes = 0;
    int seas = 0;
    int lines = 0;
    int particles = 0;
    int triangles = 0;  // of meshes, in every pass
  };
  const Counts& counts() const { return counts_; }

 private:
  struct MeshItem {
    std::shared_ptr<Mesh> mesh;
    Matrix4 model;
    const Material* material = nullptr;
    float distance = 0.0f;
  };
  // Pixels of a view, from the lower left corner x0, y0 up to but not including x1, y1.
  struct PixelArea {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelArea Within(const PixelArea& o) const {
      return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
  };
  struct SeaItem {
    std::shared_ptr<Mesh> mesh;  // nullptr: open sea to the horizon
    Matrix4 model;
    const Material* material = nullptr;
    float height = 0.0f;
  };

  void Collect(World& world, const RenderView& view);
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
  // Where the mirror drawn with `mirrored` holds anything.
  PixelArea MirroredArea(const Matrix4& mirrored, const RenderView& view) const;
  // Brings the sea's wave tile up to the time and binds it for the sea's program.
  void SetWaves(ShaderProgram& program, float height, float length, float time);
  void RenderReflection(const RenderView& view, const SceneLook& look, float height);
  void DrawLines(World& world, const RenderView& view);
  void DrawParticles(World& world, const RenderView& view);
  void SetFog(ShaderProgram& program, const SceneLook& look);
  void EnsureReflectionTarget(int width, int height);
  bool MirrorStillFits(World& world, const RenderView& view) const;

  ShaderProgram mesh_program_;
  ShaderProgram mesh_above_program_;  // for the sea's mirror
  ShaderProgram sky_program_;
  // By [reflective][glittering].
  ShaderProgram sea_programs_[2][2];
  ShaderProgram flat_program_;
  MeshCache mesh_cache_;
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
  unsigned int reflection_fbo_ = 0;
  unsigned int reflection_color_ = 0;
  unsigned int reflection_depth_ = 0;
  int reflection_width_ = 0;
  int reflection_height_ = 0;
  // A mirror drawn in an earlier Draw may be shown again (mirror_reused_ times so far): for the
  // same World a few frames later, and only while the view has barely moved.
  bool mirror_kept_ = false;
  int mirror_reused_ = 0;
  const World* mirror_world_ = nullptr;
  float mirror_time_ = 0.0f;
  Matrix4 mirror_view_projection_;
  PixelArea mirror_area_;
  Vec3 mirror_eye_;

  std::vector<MeshItem> opaque_;
  std::vector<MeshItem> transparent_;
  std::vector<MeshItem> overlay_;
  std::vector<SeaItem> seas_;
  Counts counts_;
};

}  // namespace bs
