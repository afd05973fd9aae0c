#pragma once

namespace bs {

class Input;

// Turns the window's events into the game's input: cursor positions from the window's
// top-left coordinates into framebuffer pixels from the bottom-left, the left button as the
// one finger (Input makes the touch phases from button and motion), GLFW keys into the game's
// keys, typed code points into UTF-8 text.
class WindowInput {
 public:
  void Attach(Input* input);
  Input* input() const { return input_; }
  // The window's size in its own coordinates and its framebuffer's size in pixels.
  void SetSizes(int window_width, int window_height, int framebuffer_width, int framebuffer_height);

  void Cursor(double x, double y);
  // GLFW button numbers; the button's press or release happens where the cursor last was.
  void Button(int button, bool down);
  void Scroll(double dx, double dy);
  // GLFW key codes and actions; repeats are not new presses.
  void Key(int glfw_key, int action);
  void Character(unsigned int code_point);
  void FocusLost();

 private:
  Input* input_ = nullptr;
  double scale_x_ = 1.0;
  double scale_y_ = 1.0;
  int framebuffer_height_ = 0;
};

}  // namespace bs
