#pragma once
// A screenshot script's moments by the names `--script` takes: one list gives both the lookup
// and the names the error text offers.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bs {

template <typename Kind>
struct ScriptMoment {
  std::string_view name;
  Kind kind;
};

template <typename Kind>
std::optional<Kind> MomentNamed(std::span<const ScriptMoment<Kind>> moments,
                                std::string_view name) {
  for (const ScriptMoment<Kind>& moment : moments) {
    if (moment.name == name) return moment.kind;
  }
  return std::nullopt;
}

// "a, b, c"
template <typename Kind>
std::string MomentNames(std::span<const ScriptMoment<Kind>> moments) {
  std::string names;
  for (const ScriptMoment<Kind>& moment : moments) {
    if (!names.empty()) names += ", ";
    names += moment.name;
  }
  return names;
}

}  // namespace bs
