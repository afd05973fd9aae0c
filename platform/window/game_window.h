#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window/window_input.h"

struct GLFWwindow;

namespace bs {

class Input;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  // A hidden window still renders (tests and screenshots).
  bool visible = true;
  // Samples per pixel of the framebuffer (0: none), as the graphics level asks; a display
  // that cannot give them gets a window without.
  int samples = 0;
  std::string title = "Broadside";
};

// The desktop window with its OpenGL ES 3 context (the WebGL 2 subset the web build also has).
// Mouse, keys and typed text go into the attached Input: the left button acts as one finger,
// because a desktop has no touch screen, and Escape is the back key.
class GameWindow {
 public:
  // Nothing, with the reason in error, when there is no display or no GLES 3 context.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Events go to this Input from now on (nullptr: nowhere); its screen size follows the
  // framebuffer.
  void AttachInput(Input* input);
  // Called with true when the window is minimised, false when it comes back.
  void SetPauseHandler(std::function<void(bool)> handler) { pause_handler_ = std::move(handler); }

  void PollEvents();
  void SwapBuffers();
  void MakeCurrent();
  bool ShouldClose() const;

  int framebufferWidth() const;
  int framebufferHeight() const;
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);

 private:
  GameWindow() = default;
  void UpdateSizes();

  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnButton(GLFWwindow* w, int button, int action, int mods);
  static void OnScroll(GLFWwindow* w, double dx, double dy);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnChar(GLFWwindow* w, unsigned int code_point);
  static void OnFocus(GLFWwindow* w, int focused);
  static void OnIconify(GLFWwindow* w, int iconified);
  static void OnFramebufferSize(GLFWwindow* w, int width, int height);

  GLFWwindow* window_ = nullptr;
  WindowInput input_;
  std::function<void(bool)> pause_handler_;
  bool fullscreen_ = false;
  int windowed_x_ = 0;
  int windowed_y_ = 0;
  int windowed_width_ = 0;
  int windowed_height_ = 0;
};

}  // namespace bs
