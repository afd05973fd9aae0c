#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bs {

class GameObject;

// What the upgrade rows and the gun rows share: the named parts of a row's display, found below
// the row's own object ("UpgradeFieldsFull/3", "Button/UpgradeCost", "Max").
namespace shop_row {

inline constexpr std::string_view kFull = "UpgradeFieldsFull/";
inline constexpr std::string_view kEmpty = "UpgradeFieldsEmty/";

GameObject* Part(GameObject& row, std::string_view path);
void Show(GameObject& row, std::string_view path, bool shown);
void SetText(GameObject& row, std::string_view path, const std::string& text);
// The text of a label below the row, or nothing when there is none.
std::optional<std::string> TextOf(GameObject& row, std::string_view path);
// Indicator i full (bought) or empty; a row without that indicator is left alone.
void ShowIndicator(GameObject& row, int i, bool full);
// A plain decimal integer and nothing else, or nothing.
std::optional<int> ParsePrice(std::string_view text);

}  // namespace shop_row
}  // namespace bs
