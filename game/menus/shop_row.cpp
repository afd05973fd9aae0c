/*
 * Finds parts of a shop row by their path below the row object and shows, hides, writes or reads
 * them. The functions go through Part, and a missing part is skipped, so rows with different
 * layouts can share them.
 */
#include "game/menus/shop_row.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace bs::shop_row {

GameObject* Part(GameObject& row, std::string_view path) {
  Transform* found = row.transform().Find(path);
  return found != nullptr ? &found->gameObject() : nullptr;
}

void Show(GameObject& row, std::string_view path, bool shown) {
  if (GameObject* part = Part(row, path)) part->SetActive(shown);
}

void SetText(GameObject& row, std::string_view path, const std::string& text) {
  GameObject* part = Part(row, path);
  Text* label = part != nullptr ? part->GetComponent<Text>() : nullptr;
  if (label != nullptr) label->SetText(text);
}

// Nothing means there is no label, which a caller can tell apart from a label holding empty text.
std::optional<std::string> TextOf(GameObject& row, std::string_view path) {
  GameObject* part = Part(row, path);
  Text* label = part != nullptr ? part->GetComponent<Text>() : nullptr;
  if (label == nullptr) return std::nullopt;
  return label->text();
}

// Switches both pictures of the pair, so they do not show together.
void ShowIndicator(GameObject& row, int i, bool full) {
  const std::string number = std::to_string(i);
  Show(row, std::string(kFull) + number, full);
  Show(row, std::string(kEmpty) + number, !full);
}

// Text left over after the number makes it fail: "250" gives 250, while "250 gold", " 250" and
// "+250" give nothing, as does a number too large for int.
std::optional<int> ParsePrice(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace bs::shop_row
