/*
 * Carries window events to the attached Input, and drops them while none is attached. SetSizes
 * stores the scale and framebuffer height that Cursor later uses to convert positions, so it has
 * to run before cursor events and again after a resize. Keys and characters pass through the
 * translations in key_mapping first.
 */
#include "platform/window/window_input.h"

#include <GLFW/glfw3.h>

#include <string>

#include "engine/input/input.h"
#include "platform/window/key_mapping.h"

namespace bs {

void WindowInput::Attach(Input* input) {
  input_ = input;
  // No touch screen on a desktop: the mouse is the one finger.
  if (input_ != nullptr) input_->SetMouseSimulatesTouch(true);
}

void WindowInput::SetSizes(int window_width, int window_height, int framebuffer_width,
                           int framebuffer_height) {
  // Framebuffer pixels per window unit: 1600 pixels over a window 800 wide give 2. A zero window
  // size falls back to 1 instead of dividing by zero.
  scale_x_ = window_width > 0 ? static_cast<double>(framebuffer_width) / window_width : 1.0;
  scale_y_ = window_height > 0 ? static_cast<double>(framebuffer_height) / window_height : 1.0;
  framebuffer_height_ = framebuffer_height;
  // A minimised window reports 0x0; the game keeps its last size then.
  if (input_ != nullptr && framebuffer_width >= 1 && framebuffer_height >= 1) {
    input_->SetScreenSize(framebuffer_width, framebuffer_height);
  }
}

void WindowInput::Cursor(double x, double y) {
  if (input_ == nullptr) return;
  // Scaled first, then flipped, since the height is in pixels: with height 1200 and scale 2, y =
  // 100 becomes 1200 - 200 = 1000.
  input_->InjectMousePosition(
      {static_cast<float>(x * scale_x_), static_cast<float>(framebuffer_height_ - y * scale_y_)});
}

void WindowInput::Button(int button, bool down) {
  // GLFW can report more buttons than Input keeps; those outside its range are ignored.
  if (input_ == nullptr || button < 0 || button >= Input::kMouseButtonCount) return;
  input_->InjectMouseButton(button, down);
}

void WindowInput::Scroll(double dx, double dy) {
  if (input_ != nullptr)
    input_->InjectMouseScroll({static_cast<float>(dx), static_cast<float>(dy)});
}

void WindowInput::Key(int glfw_key, int action) {
  // With repeats gone, an action other than GLFW_PRESS is a release.
  if (input_ == nullptr || action == GLFW_REPEAT) return;
  KeyCode code = KeyFromGlfw(glfw_key);
  if (code != KeyCode::kNone) input_->InjectKey(code, action == GLFW_PRESS);
}

void WindowInput::Character(unsigned int code_point) {
  if (input_ == nullptr) return;
  std::string text = Utf8FromCodePoint(code_point);
  if (!text.empty()) input_->InjectText(text);
}

void WindowInput::FocusLost() {
  if (input_ != nullptr) input_->InjectFocusLost();
}

}  // namespace bs
