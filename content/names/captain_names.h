#pragma once

#include <string_view>

namespace bs::content {

// The captain names AI ships sail under in free-for-all: 916 names joined by commas, each 1 to
// 20 characters in capitals of several scripts, some with digits, symbols and inner spaces, and a
// few whose leading or trailing spaces are part of the name.
std::string_view CaptainNames();

}  // namespace bs::content
