#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/ui/rect.h"
#include "render/shader_program.h"
#include "render/texture_cache.h"
#include "render/vertex_batch.h"

namespace bs {

class FontAtlas;
class Image;
class Text;
class World;
struct UiDrawItem;

// Draws the World's interface: screen-space canvases over the whole screen in pixels, and
// world-space canvases (labels above ships) into a camera's view. Images are filled rectangles
// (with their fill amount, rounded corners smoothed over a pixel), or, where an image's sprite
// names a texture of the World's registry, that picture over the rectangle, tinted by the
// image's colour; texts come from the font atlas
// with their colour and bold runs, and canvas groups' transparency and widgets' state tints arrive
// in each item's colour.
class UiRenderer {
 public:
  explicit UiRenderer(std::shared_ptr<const FontAtlas> font) : font_(std::move(font)) {}
  ~UiRenderer();

  bool Init(std::string& error);
  void DrawScreenCanvases(World& world, int width, int height);
  void DrawWorldCanvases(World& world, const Matrix4& view_projection);

 private:
  // Maps a point of the item's rectangle space to where it is drawn.
  struct Placement {
    Matrix4 to_world;
    // Pixels per layout unit (screen canvases) or 1 (world canvases).
    float scale = 1.0f;
  };

  void DrawItems(World& world, bool world_space, const Matrix4& view_projection);
  void AddImage(const Image& image, const UiDrawItem& item, const Placement& where);
  // The picture over the item's rectangle, drawn at once with its own texture.
  void AddPicture(const TextureHandle& picture, const UiDrawItem& item, const Placement& where);
  // With caret, the typing position is shown after the text.
  void AddText(const Text& text, const UiDrawItem& item, const Placement& where, bool caret);
  void AddRect(const Rect& r, Color color, const Placement& where);
  // Radius in the rectangle's own units; its edge is smoothed in the shader.
  void AddRoundedRect(const Rect& r, float radius, Color color, const Placement& where);
  void ApplyClip(const std::optional<Rect>& clip);

  std::shared_ptr<const FontAtlas> font_;
  // Rectangles and glyphs; pictures have a program of their own.
  ShaderProgram program_;
  ShaderProgram picture_program_;
  std::unique_ptr<VertexBatch> batch_;
  unsigned int atlas_texture_ = 0;
  TextureCache pictures_;
  std::optional<Rect> current_clip_;
};

}  // namespace bs
