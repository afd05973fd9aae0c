#pragma once

#include <string_view>

namespace bs::menu_links {

// Where the menu's link buttons and the update prompt send the player's browser.
inline constexpr std::string_view kStorePage = "https://broadside.example/store/broadside";
inline constexpr std::string_view kMakerListing = "https://broadside.example/store/maker";
inline constexpr std::string_view kPrivacyPolicy = "https://broadside.example/privacy-policy";

}  // namespace bs::menu_links
