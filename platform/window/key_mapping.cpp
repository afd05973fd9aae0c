/*
 * Two stateless translations from GLFW's numbers into the engine's input values. Keys are matched
 * against two contiguous ranges and then a list of single keys, while characters are encoded by
 * hand as UTF-8. Input that neither supports comes back as kNone or an empty string, which
 * WindowInput drops before it reaches Input.
 */
#include "platform/window/key_mapping.h"

#include <GLFW/glfw3.h>

namespace bs {

KeyCode KeyFromGlfw(int glfw_key) {
  // The distance from A is carried over, so GLFW_KEY_C becomes kA + 2. This relies on the engine's
  // letters being consecutive and in the same order, and the digits from kAlpha0 likewise.
  if (glfw_key >= GLFW_KEY_A && glfw_key <= GLFW_KEY_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::kA) + (glfw_key - GLFW_KEY_A));
  }
  if (glfw_key >= GLFW_KEY_0 && glfw_key <= GLFW_KEY_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::kAlpha0) + (glfw_key - GLFW_KEY_0));
  }
  switch (glfw_key) {
    case GLFW_KEY_BACKSPACE:
      return KeyCode::kBackspace;
    case GLFW_KEY_TAB:
      return KeyCode::kTab;
    case GLFW_KEY_ENTER:
      return KeyCode::kReturn;
    case GLFW_KEY_KP_ENTER:
      return KeyCode::kKeypadEnter;
    case GLFW_KEY_ESCAPE:
      return KeyCode::kEscape;
    case GLFW_KEY_SPACE:
      return KeyCode::kSpace;
    case GLFW_KEY_DELETE:
      return KeyCode::kDelete;
    case GLFW_KEY_UP:
      return KeyCode::kUpArrow;
    case GLFW_KEY_DOWN:
      return KeyCode::kDownArrow;
    case GLFW_KEY_RIGHT:
      return KeyCode::kRightArrow;
    case GLFW_KEY_LEFT:
      return KeyCode::kLeftArrow;
    case GLFW_KEY_HOME:
      return KeyCode::kHome;
    case GLFW_KEY_END:
      return KeyCode::kEnd;
    case GLFW_KEY_LEFT_SHIFT:
      return KeyCode::kLeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
      return KeyCode::kRightShift;
    case GLFW_KEY_LEFT_CONTROL:
      return KeyCode::kLeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
      return KeyCode::kRightControl;
    default:
      return KeyCode::kNone;
  }
}

std::string Utf8FromCodePoint(unsigned int cp) {
  std::string out;
  // Control codes, surrogate halves and values past the end of Unicode give no text.
  if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) {
    return out;
  }
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Five high bits, then six low ones: 0xe9 gives 0xc0 | 3 = 0xc3 and 0x80 | 0x29 = 0xa9.
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    // Four, six and six bits: 0x20ac becomes 0xe2 0x82 0xac.
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
  return out;
}

}  // namespace bs
