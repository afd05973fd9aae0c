#pragma once

#include <string>

#include "engine/input/key_code.h"

namespace bs {

// The engine's key for a GLFW key code; kNone for keys the game never reads.
KeyCode KeyFromGlfw(int glfw_key);

// A typed character as UTF-8; empty for code points that are not characters.
std::string Utf8FromCodePoint(unsigned int code_point);

}  // namespace bs
