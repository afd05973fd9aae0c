#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bs {

// The display-name document as the boards' readers expect it: the name as a JSON string, no
// spaces, a comma after the value: {"displayName":"NAME",}
std::string MakeDisplayNameDocument(std::string_view name);

// The "displayName" text of such a document (the trailing comma tolerated); nothing when the
// document is not a JSON object with a text under that name.
std::optional<std::string> ReadDisplayName(std::string_view document);

}  // namespace bs
