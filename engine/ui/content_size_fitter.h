#pragma once

#include "engine/core/component.h"

namespace bs {

// Sizes its element to the preferred size of the Text on the same object, along the axes
// asked for: a chat log that grows with every line, so that its scroll view can scroll it.
// Text set through Text::SetText resizes it at once; Refresh does so on demand.
class ContentSizeFitter : public Component {
 public:
  enum class Fit { kUnconstrained, kPreferredSize };

  Fit horizontalFit() const { return horizontal_; }
  void SetHorizontalFit(Fit fit);
  Fit verticalFit() const { return vertical_; }
  void SetVerticalFit(Fit fit);

  void Refresh();

 private:
  Fit horizontal_ = Fit::kUnconstrained;
  Fit vertical_ = Fit::kPreferredSize;
};

}  // namespace bs
