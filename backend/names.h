#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bs::backend {

// The rules for names that arrive from clients (paths and bodies). Each returns true when the
// text may be used.
bool IsUserName(std::string_view text);
bool IsBoardName(std::string_view text);
bool IsCollectionName(std::string_view text);
bool IsSaveName(std::string_view text);
bool IsEventName(std::string_view text);
bool IsEmail(std::string_view text);
// Any text without NUL bytes and with at most max_bytes bytes (documents, saved data).
bool IsStorableText(std::string_view text, std::size_t max_bytes);
// Text of at most max_chars bytes without control characters.
bool IsPlainLine(std::string_view text, std::size_t max_chars);

// Decodes %XX escapes of a path segment; none when an escape is broken.
std::optional<std::string> DecodePathSegment(std::string_view segment);

}  // namespace bs::backend
