#pragma once
// The strict Base64 form the game's scrambled texts are held to on every platform: a length that
// is a multiple of four, only the 64 letters before the padding, at most two '=' at the end.

#include <cstddef>
#include <optional>
#include <string_view>

namespace bs::crypto {

// How many '=' end the text when it is in the strict form; nothing when it is not.
std::optional<std::size_t> StrictBase64Padding(std::string_view text);

}  // namespace bs::crypto
