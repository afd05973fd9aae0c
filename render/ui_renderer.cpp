/*
 * Turns the interface's draw items into triangles and draws them in the order UiTree gives.
 * DrawItems sets the GL state, picks the items of one canvas kind and hands them to AddImage,
 * AddPicture or AddText, which queue vertices in batch_. Queued vertices are drawn with whatever
 * program, texture and scissor are current at the flush, so AddPicture and ApplyClip flush before
 * changing these. Init must have succeeded before drawing.
 */
#include "render/ui_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/texture_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "render/font_atlas.h"
#include "render/shaders.h"
#include "render/text_layout.h"

namespace bs {
namespace {

constexpr float kItalicSlant = 0.2f;
// One full cycle: the caret shows for the first half of it and is hidden for the second.
constexpr float kCaretBlinkSeconds = 1.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr Vec2 kNoUv{-1.0f, -1.0f};

// Maps pixels, with the origin at the bottom left and y up, to clip space: at a width of 800, x =
// 0 goes to -1, 400 to 0 and 800 to 1.
Matrix4 PixelProjection(int width, int height) {
  Matrix4 m;
  m(0, 0) = 2.0f / static_cast<float>(width);
  m(1, 1) = 2.0f / static_cast<float>(height);
  m(2, 2) = 1.0f;
  m(0, 3) = -1.0f;
  m(1, 3) = -1.0f;
  return m;
}

// Where a ray from the centre at the angle leaves the rectangle.
Vec2 EdgeAt(const Rect& r, Vec2 centre, float degrees) {
  Vec2 d{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
  // t ends as the distance to the nearest side the ray heads for. From the centre of a 100 by 50
  // rectangle at 45 degrees, the right side is about 70.7 away and the top 35.4, so the ray leaves
  // at (75, 50), measured from the bottom left corner.
  float t = 1e30f;
  // Components near zero are skipped: at 180 degrees rounding can leave a tiny negative sine, and
  // a centre lying on the bottom edge would then give t = 0.
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.xMin() - centre.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.yMin() - centre.y) / d.y);
  return {centre.x + d.x * t, centre.y + d.y * t};
}

// The pie of a radial fill: its centre and the span of angles the full image covers.
void RadialSpan(const Image& image, const Rect& r, Vec2& centre, float& low, float& high) {
  int o = image.fillOrigin();
  switch (image.fillMethod()) {
    // Angles run counterclockwise from the right. The centre is the bottom left, top left, top
    // right or bottom right corner for origins 0 to 3, and the quarter turn opens into the
    // rectangle.
    case Image::FillMethod::kRadial90: {
      static constexpr float kLow[4] = {0, -90, 180, 90};
      centre = o == 0   ? r.min()
               : o == 1 ? Vec2{r.xMin(), r.yMax()}
               : o == 2 ? r.max()
                        : Vec2{r.xMax(), r.yMin()};
      low = kLow[o];
      high = low + 90.0f;
      return;
    }
    case Image::FillMethod::kRadial180: {
      static constexpr float kLow[4] = {0, 90, 180, -90};
      Vec2 c = r.center();
      centre = o == 0   ? Vec2{c.x, r.yMin()}
               : o == 1 ? Vec2{r.xMax(), c.y}
               : o == 2 ? Vec2{c.x, r.yMax()}
                        : Vec2{r.xMin(), c.y};
      low = kLow[o];
      high = low + 180.0f;
      return;
    }
    // A full turn starts at the bottom, right, top or left for origins 0 to 3. The start is the
    // high end of the span for clockwise fills and the low end otherwise, matching the end
    // AddImage sweeps from.
    default: {
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      centre = r.center();
      low = kStart[o] - 360.0f;
      high = kStart[o];
      if (!image.fillClockwise()) {
        low = kStart[o];
        high = kStart[o] + 360.0f;
      }
      return;
    }
  }
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (atlas_texture_ != 0) glDeleteTextures(1, &atlas_texture_);
}

// Both programs are built first, so a failure returns before the batch or the atlas texture
// exists. The batch waits until here because its constructor already calls GL.
bool UiRenderer::Init(std::string& error) {
  if (!program_.Build(shaders::kFlatVertex,
                      shaders::FlatFragment(shaders::FlatLook::kInterface).c_str(), error) ||
      !picture_program_.Build(shaders::kFlatVertex,
                              shaders::FlatFragment(shaders::FlatLook::kPicture).c_str(), error)) {
    return false;
  }
  batch_ = std::make_unique<VertexBatch>();
  glGenTextures(1, &atlas_texture_);
  glBindTexture(GL_TEXTURE_2D, atlas_texture_);
  // The atlas has one byte per pixel, so its rows needn't fill GL's default multiple of four
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, font_->pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void UiRenderer::AddRect(const Rect& r, Color color, const Placement& where) {
  const Vec3 corners[4] = {where.to_world.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}),
                           where.to_world.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                           where.to_world.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}),
                           where.to_world.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
  const Vec2 uv[4] = {kNoUv, kNoUv, kNoUv, kNoUv};
  batch_->AddQuad(corners, uv, color);
}

// The texture coordinate slot carries each corner's offset from the centre, and the shape slot the
// half size and radius. The radius is held to half the shorter side: 40 on a 100 by 30 rectangle
// becomes 15.
void UiRenderer::AddRoundedRect(const Rect& r, float radius, Color color, const Placement& where) {
  const Vec2 half{r.width * 0.5f, r.height * 0.5f};
  radius = std::min({radius, half.x, half.y});
  // One unit wider all round, room for the edge's fade outside the shape.
  const float grow = 1.0f;
  const Vec2 c = r.center();
  const Vec2 offsets[4] = {{-half.x - grow, -half.y - grow},
                           {half.x + grow, -half.y - grow},
                           {half.x + grow, half.y + grow},
                           {-half.x - grow, half.y + grow}};
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = where.to_world.MultiplyPoint3x4({c.x + offsets[i].x, c.y + offsets[i].y, 0});
  }
  batch_->AddRoundedQuad(corners, offsets, color, {half.x, half.y, radius});
}

void UiRenderer::AddImage(const Image& image, const UiDrawItem& item, const Placement& where) {
  Rect r = item.rect;
  if (image.type() != Image::Type::kFilled) {
    const float radius = image.cornerRadius() * where.scale;
    if (radius > 0.0f && r.width > 0.0f && r.height > 0.0f) {
      AddRoundedRect(r, radius, item.color, where);
    } else {
      AddRect(r, item.color, where);
    }
    return;
  }
  float fill = image.fillAmount();
  if (fill <= 0.0f) return;
  switch (image.fillMethod()) {
    case Image::FillMethod::kHorizontal: {
      float w = r.width * fill;
      float x = image.fillOrigin() == Image::kOriginRight ? r.xMax() - w : r.xMin();
      AddRect({x, r.y, w, r.height}, item.color, where);
      return;
    }
    case Image::FillMethod::kVertical: {
      float h = r.height * fill;
      float y = image.fillOrigin() == Image::kOriginTop ? r.yMax() - h : r.yMin();
      AddRect({r.x, y, r.width, h}, item.color, where);
      return;
    }
    default:
      break;
  }
  Vec2 centre;
  float low = 0, high = 0;
  RadialSpan(image, r, centre, low, high);
  // With the top as origin, a clockwise full turn spans -270 to 90; a fill of 0.25 sweeps 90
  // degrees, from 0 to 90, which is the top right quarter.
  float sweep = (high - low) * fill;
  // Clockwise fills start from the high end of the span and turn toward the low end.
  float from = image.fillClockwise() ? high - sweep : low;
  float to = from + sweep;
  // At most one degree per triangle, so the outline stays close to the rectangle at its corners.
  int steps = std::max(1, static_cast<int>(std::ceil(sweep)));
  Vec3 c = where.to_world.MultiplyPoint3x4({centre.x, centre.y, 0});
  Vec2 previous = EdgeAt(r, centre, from);
  for (int i = 1; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    Vec2 next = EdgeAt(r, centre, a);
    batch_->AddTriangle(c, where.to_world.MultiplyPoint3x4({previous.x, previous.y, 0}),
                        where.to_world.MultiplyPoint3x4({next.x, next.y, 0}), item.color);
    previous = next;
  }
}

void UiRenderer::AddPicture(const TextureHandle& picture, const UiDrawItem& item,
                            const Placement& where) {
  const Rect& r = item.rect;
  const Vec3 corners[4] = {where.to_world.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}),
                           where.to_world.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                           where.to_world.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}),
                           where.to_world.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
  // A texture's first row is its bottom one.
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // What is queued so far belongs under the picture and needs the atlas, so it's drawn first. The
  // flush must also precede pictures_.Get, since an upload binds its texture in the atlas's place.
  batch_->Flush();
  picture_program_.Use();
  glBindTexture(GL_TEXTURE_2D, pictures_.Get(picture));
  batch_->AddQuad(corners, uv, item.color);
  // The picture goes out before the program and atlas are put back, as later glyphs and rectangles
  // rely on both.
  batch_->Flush();
  program_.Use();
  glBindTexture(GL_TEXTURE_2D, atlas_texture_);
}

void UiRenderer::AddText(const Text& text, const UiDrawItem& item, const Placement& where,
                         bool caret) {
  const Rect& r = item.rect;
  float k = where.scale;
  // Layout works in canvas units and the rectangle is in pixels on screen canvases: at a scale of
  // 2, a width of 200 wraps at 100. Layout values are multiplied by k again below.
  TextLayout layout = LayoutText(*font_, text, r.width / k);
  float group_alpha = CanvasGroup::AlphaAt(text.gameObject());
  float height = layout.size.y * k;
  float top = r.yMax();
  switch (text.alignment()) {
    case TextAnchor::kMiddleLeft:
    case TextAnchor::kMiddleCenter:
    case TextAnchor::kMiddleRight:
      top = r.center().y + height * 0.5f;
      break;
    case TextAnchor::kLowerLeft:
    case TextAnchor::kLowerCenter:
    case TextAnchor::kLowerRight:
      top = r.yMin() + height;
      break;
    default:
      break;
  }
  float y = top;
  bool bold = text.fontStyle() == FontStyle::kBold || text.fontStyle() == FontStyle::kBoldAndItalic;
  float size = static_cast<float>(text.fontSize()) / FontAtlas::kBakePixels * k;
  // Where typing goes on: after the last character, or at the start of an empty field.
  float caret_height = font_->lineHeight(bold) * size;
  float caret_baseline = top - font_->ascent(bold) * size;
  float caret_x = text.alignment() == TextAnchor::kUpperCenter ||
                          text.alignment() == TextAnchor::kMiddleCenter ||
                          text.alignment() == TextAnchor::kLowerCenter
                      ? r.center().x
                  : text.alignment() == TextAnchor::kUpperRight ||
                          text.alignment() == TextAnchor::kMiddleRight ||
                          text.alignment() == TextAnchor::kLowerRight
                      ? r.xMax()
                      : r.xMin();
  for (const LaidLine& line : layout.lines) {
    float baseline = y - line.ascent * k;
    y -= line.height * k;
    float x = r.xMin();
    switch (text.alignment()) {
      case TextAnchor::kUpperCenter:
      case TextAnchor::kMiddleCenter:
      case TextAnchor::kLowerCenter:
        x = r.center().x - line.width * k * 0.5f;
        break;
      case TextAnchor::kUpperRight:
      case TextAnchor::kMiddleRight:
      case TextAnchor::kLowerRight:
        x = r.xMax() - line.width * k;
        break;
      default:
        break;
    }
    for (const LaidGlyph& g : line.glyphs) {
      if (g.code_point == ' ') continue;
      const FontAtlas::Glyph& glyph = font_->Find(g.bold, g.code_point);
      float s = g.size / FontAtlas::kBakePixels * k;
      float x0 = x + g.x * k + glyph.x0 * s;
      float x1 = x + g.x * k + glyph.x1 * s;
      // Glyph boxes measure y downward from the baseline while the canvas goes up, so y1, the
      // box's lower side, gives the bottom edge. A box from -10 to 2 at s = 1 on a baseline of 100
      // covers 98 to 110.
      float y0 = baseline - glyph.y1 * s;
      float y1 = baseline - glyph.y0 * s;
      float slant = g.italic ? kItalicSlant : 0.0f;
      Color color = item.color;
      // A run's own colour replaces the item's, which already carries the group's transparency, so
      // that alpha has to be applied again here.
      if (g.has_color) color = {g.color.r, g.color.g, g.color.b, g.color.a * group_alpha};
      // Italics are sheared about the baseline: a corner 10 above it moves 2 to the right, and one
      // below it moves left.
      const Vec3 corners[4] = {
          where.to_world.MultiplyPoint3x4({x0 + (y0 - baseline) * slant, y0, 0}),
          where.to_world.MultiplyPoint3x4({x1 + (y0 - baseline) * slant, y0, 0}),
          where.to_world.MultiplyPoint3x4({x1 + (y1 - baseline) * slant, y1, 0}),
          where.to_world.MultiplyPoint3x4({x0 + (y1 - baseline) * slant, y1, 0})};
      const Vec2 uv[4] = {
          {glyph.s0, glyph.t1}, {glyph.s1, glyph.t1}, {glyph.s1, glyph.t0}, {glyph.s0, glyph.t0}};
      batch_->AddQuad(corners, uv, color);
    }
    caret_baseline = baseline;
    caret_height = line.height * k;
    // Taken from the last glyph's advance and not from line.width, which leaves out trailing
    // spaces, so the caret moves on when a space is typed.
    caret_x =
        x + (line.glyphs.empty() ? 0.0f : (line.glyphs.back().x + line.glyphs.back().advance) * k);
  }
  if (caret) {
    // For a height of 20 the caret is 1.6 wide, starts 1.6 after the text and runs from 4 below
    // the baseline to 14 above.
    float width = std::max(1.0f, caret_height * 0.08f);
    AddRect({caret_x + width, caret_baseline - caret_height * 0.2f, width, caret_height * 0.9f},
            item.color, where);
  }
}

void UiRenderer::ApplyClip(const std::optional<Rect>& clip) {
  bool same = clip.has_value() == current_clip_.has_value() && (!clip || *clip == *current_clip_);
  if (same) return;
  // The scissor acts when vertices are drawn, not when they're queued, so earlier items must go
  // out under the old clip.
  batch_->Flush();
  current_clip_ = clip;
  if (!clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(std::floor(clip->x)), static_cast<GLint>(std::floor(clip->y)),
            static_cast<GLsizei>(std::ceil(clip->width)),
            static_cast<GLsizei>(std::ceil(clip->height)));
}

void UiRenderer::DrawItems(World& world, bool world_space, const Matrix4& view_projection) {
  // program_ comes last so that it's the one left in use, as rectangles and glyphs expect.
  for (ShaderProgram* program : {&picture_program_, &program_}) {
    program->Use();
    glUniformMatrix4fv(program->Uniform("u_view_proj"), 1, GL_FALSE, view_projection.m.data());
    glUniform1i(program->Uniform("u_texture"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_texture_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Items leave no depth behind, so they layer by draw order alone; in world space they're still
  // tested against the depth already there.
  glDepthMask(GL_FALSE);
  if (world_space) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // The remembered clip must match GL's state, or ApplyClip could skip a needed change.
  current_clip_.reset();
  glDisable(GL_SCISSOR_TEST);
  for (const UiDrawItem& item : UiTree::CollectDrawItems(world)) {
    if (item.canvas == nullptr || item.graphic == nullptr || item.color.a <= 0.0f) continue;
    bool item_world = item.canvas->renderMode() == Canvas::RenderMode::kWorldSpace;
    if (item_world != world_space) continue;
    Placement where;
    if (world_space) {
      const RectTransform* canvas_rect = item.canvas->gameObject().GetComponent<RectTransform>();
      // Item coordinates count from the canvas rectangle's lower left corner. If that's at (-50,
      // -20), the item point (50, 20) lands on the canvas's own origin.
      Vec2 origin = canvas_rect != nullptr ? canvas_rect->rect().min() : Vec2{};
      where.to_world = item.canvas->transform().localToWorldMatrix() *
                       Matrix4::Translate({origin.x, origin.y, 0.0f});
    } else {
      where.scale = std::max(1e-4f, item.canvas->scaleFactor());
      ApplyClip(item.clip);
    }
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      TextureHandle picture =
          image->sprite().empty() ? nullptr : TextureRegistry::Of(world).Find(image->sprite());
      // A filled image keeps its partial shape, so it's drawn in plain colour even when its sprite
      // is found.
      if (picture != nullptr && image->type() != Image::Type::kFilled) {
        AddPicture(picture, item, where);
      } else {
        AddImage(*image, item, where);
      }
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      const InputField* field = text->gameObject().GetComponentInParent<InputField>();
      // The caret of the field being typed into blinks twice a second.
      bool caret =
          field != nullptr && field->isFocused() && field->textComponent() == text &&
          std::fmod(world.time().unscaledTime(), kCaretBlinkSeconds) < kCaretBlinkSeconds * 0.5f;
      AddText(*text, item, where, caret);
    }
  }
  // The last items must be drawn before the state below changes.
  batch_->Flush();
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

void UiRenderer::DrawScreenCanvases(World& world, int width, int height) {
  // Pictures nobody holds any more are freed here, before the items ask for theirs;
  // DrawWorldCanvases doesn't do this.
  pictures_.Collect();
  glViewport(0, 0, width, height);
  DrawItems(world, false, PixelProjection(width, height));
}

void UiRenderer::DrawWorldCanvases(World& world, const Matrix4& view_projection) {
  DrawItems(world, true, view_projection);
}

}  // namespace bs
