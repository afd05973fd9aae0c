/*
 * Stores a label's text and derives from it the styled runs and, through the world's TextMetrics,
 * the size.
 */
#include "engine/ui/text.h"

#include "engine/core/world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/text_metrics.h"

namespace bs {

void Text::SetText(std::string text) {
  text_ = std::move(text);
  // Comes after the assignment so that the fitter works from the new text.
  if (ContentSizeFitter* fitter = GetComponent<ContentSizeFitter>()) fitter->Refresh();
}

Vec2 Text::PreferredSize(float wrap_width) const {
  return world().Context<TextMetrics>().Measure(*this, wrap_width);
}

std::vector<TextRun> Text::runs() const {
  if (rich_text_) return ParseRichText(text_);
  if (text_.empty()) return {};
  return {TextRun{text_}};
}

}  // namespace bs
