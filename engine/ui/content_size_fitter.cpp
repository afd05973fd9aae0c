/*
 * Measures the text on the same object and resizes its rectangle to fit. Both fit setters end in
 * Refresh, so a change applies at once.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"

namespace bs {

void ContentSizeFitter::SetHorizontalFit(Fit fit) {
  horizontal_ = fit;
  Refresh();
}

void ContentSizeFitter::SetVerticalFit(Fit fit) {
  vertical_ = fit;
  Refresh();
}

void ContentSizeFitter::Refresh() {
  RectTransform* rect = GetComponent<RectTransform>();
  Text* text = GetComponent<Text>();
  if (rect == nullptr || text == nullptr) return;
  bool fit_width = horizontal_ == Fit::kPreferredSize;
  bool fit_height = vertical_ == Fit::kPreferredSize;
  if (!fit_width && !fit_height) return;
  // A text of fixed width wraps within it; one that grows sideways never wraps.
  Vec2 current = rect->size();
  Vec2 preferred = world().Context<TextMetrics>().Measure(*text, fit_width ? 0.0f : current.x);
  // An axis that is not fitted gets its current size back: a 200 by 50 element whose text measures
  // 180 by 90 becomes 200 by 90 under the default fits.
  rect->SetSizeWithCurrentAnchors(
      {fit_width ? preferred.x : current.x, fit_height ? preferred.y : current.y});
}

}  // namespace bs
