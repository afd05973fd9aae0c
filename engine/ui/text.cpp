#include "engine/ui/text.h"

namespace bs {

std::vector<TextRun> Text::runs() const {
  if (rich_text_) return ParseRichText(text_);
  if (text_.empty()) return {};
  return {TextRun{text_}};
}

}  // namespace bs
