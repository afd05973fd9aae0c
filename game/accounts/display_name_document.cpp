#include "game/accounts/display_name_document.h"

#include <nlohmann/json.hpp>

namespace bs {

using nlohmann::json;

std::string MakeDisplayNameDocument(std::string_view name) {
  // Replacement of invalid UTF-8 keeps a mangled name from making the document unreadable.
  const std::string value =
      json(std::string(name)).dump(-1, ' ', false, json::error_handler_t::replace);
  return "{\"displayName\":" + value + ",}";
}

std::optional<std::string> ReadDisplayName(std::string_view document) {
  json parsed = json::parse(document, nullptr, false);
  if (parsed.is_discarded()) {
    // The comma before the closing brace is the form's own; strict JSON does not allow it.
    std::string_view text = document;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
      text.remove_suffix(1);
    }
    if (text.empty() || text.back() != '}') return std::nullopt;
    text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
      text.remove_suffix(1);
    }
    if (text.empty() || text.back() != ',') return std::nullopt;
    text.remove_suffix(1);
    parsed = json::parse(std::string(text) + "}", nullptr, false);
  }
  if (!parsed.is_object()) return std::nullopt;
  auto found = parsed.find("displayName");
  if (found == parsed.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace bs
