/*
 * Opens a GLFW window with an OpenGL ES 3 context and forwards its events to the WindowInput
 * member. GLFW takes plain functions as callbacks, so each static handler finds its GameWindow
 * through the window's user pointer, which Open sets before registering them. PollEvents is what
 * normally makes them run. The window and framebuffer sizes are passed on when an Input is
 * attached, when the framebuffer changes and after a full screen switch.
 */
#include "platform/window/game_window.h"

#include <GLFW/glfw3.h>

#include <mutex>

namespace bs {
namespace {

// GLFW is one per process: it is started with the first window and kept until exit.
bool StartGlfw(std::string& error) {
  // The result is remembered: after a failed start, later calls report the same error without
  // trying again.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = glfwInit() == GLFW_TRUE; });
  if (!ok) error = "no display for a window (GLFW could not start)";
  return ok;
}

GameWindow* Owner(GLFWwindow* w) {
  return static_cast<GameWindow*>(glfwGetWindowUserPointer(w));
}

// GLFW keeps hints from one window to the next, so they are reset first. Full screen uses the
// monitor's current mode and ignores the requested size; with no primary monitor the window opens
// as an ordinary one. Returns null when creation fails.
GLFWwindow* CreateGlesWindow(const WindowOptions& options, int creation_api, int samples) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, creation_api);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  glfwWindowHint(GLFW_SAMPLES, samples);
  GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  int width = options.width;
  int height = options.height;
  if (monitor != nullptr) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    width = mode->width;
    height = mode->height;
  }
  return glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
  if (options.width < 1 || options.height < 1) {
    error = "the window needs a size of at least 1x1";
    return nullptr;
  }
  if (!StartGlfw(error)) return nullptr;
  // The display's own context API first, EGL where it has no GLES profile.
  GLFWwindow* handle = nullptr;
  // With 4 samples asked for, the attempts are native with 4, EGL with 4, native with 0, EGL with
  // 0; the first window that opens ends the search.
  for (int samples : {options.samples, 0}) {
    if (handle != nullptr || samples < 0) break;
    handle = CreateGlesWindow(options, GLFW_NATIVE_CONTEXT_API, samples);
    if (handle == nullptr) handle = CreateGlesWindow(options, GLFW_EGL_CONTEXT_API, samples);
  }
  if (handle == nullptr) {
    const char* reason = nullptr;
    // GLFW 3.3 tells why; the browser's GLFW (3.2) does not.
#if GLFW_VERSION_MAJOR > 3 || GLFW_VERSION_MINOR >= 3
    glfwGetError(&reason);
#endif
    error = std::string("no OpenGL ES 3 context: ") + (reason != nullptr ? reason : "unknown");
    return nullptr;
  }
  std::unique_ptr<GameWindow> window(new GameWindow());
  window->window_ = handle;
  window->fullscreen_ = options.fullscreen;
  // A window opened in full screen has no earlier place to return to, so leaving full screen gives
  // it this requested size at position 0, 0.
  window->windowed_width_ = options.width;
  window->windowed_height_ = options.height;
  // GLFW keeps this raw pointer, so the GameWindow must stay at one address for as long as the
  // window exists.
  glfwSetWindowUserPointer(handle, window.get());
  glfwMakeContextCurrent(handle);
  // The swap interval applies to the current context, so this has to follow
  // glfwMakeContextCurrent. With 0, SwapBuffers does not wait for the display's refresh.
  glfwSwapInterval(0);
  glfwSetCursorPosCallback(handle, OnCursor);
  glfwSetMouseButtonCallback(handle, OnButton);
  glfwSetScrollCallback(handle, OnScroll);
  glfwSetKeyCallback(handle, OnKey);
  glfwSetCharCallback(handle, OnChar);
  glfwSetWindowFocusCallback(handle, OnFocus);
  glfwSetWindowIconifyCallback(handle, OnIconify);
  glfwSetFramebufferSizeCallback(handle, OnFramebufferSize);
  return window;
}

GameWindow::~GameWindow() {
  if (window_ != nullptr) glfwDestroyWindow(window_);
}

// Sizes are sent right away, so a newly attached Input need not wait for the next resize to learn
// them.
void GameWindow::AttachInput(Input* input) {
  input_.Attach(input);
  UpdateSizes();
}

void GameWindow::PollEvents() {
  glfwPollEvents();
}

void GameWindow::SwapBuffers() {
  glfwSwapBuffers(window_);
}

void GameWindow::MakeCurrent() {
  glfwMakeContextCurrent(window_);
}

bool GameWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

int GameWindow::framebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return w;
}

int GameWindow::framebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

// Does nothing when already in the wanted state, or when there is no monitor to fill; in that case
// fullscreen_ stays false.
void GameWindow::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor == nullptr) return;
    // Position and size must be saved before the switch, since afterwards GLFW reports the full
    // screen ones.
    glfwGetWindowPos(window_, &windowed_x_, &windowed_y_);
    glfwGetWindowSize(window_, &windowed_width_, &windowed_height_);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(window_, nullptr, windowed_x_, windowed_y_, windowed_width_,
                         windowed_height_, 0);
  }
  fullscreen_ = on;
  UpdateSizes();
}

// GLFW reports the cursor in window units, which can differ from pixels: on a display with a scale
// of 2, a 1280x720 window may have a 2560x1440 framebuffer. WindowInput therefore gets both sizes.
void GameWindow::UpdateSizes() {
  int ww = 0, wh = 0;
  glfwGetWindowSize(window_, &ww, &wh);
  input_.SetSizes(ww, wh, framebufferWidth(), framebufferHeight());
}

void GameWindow::OnCursor(GLFWwindow* w, double x, double y) {
  Owner(w)->input_.Cursor(x, y);
}

// The cursor position is refreshed before the button is reported, so a press lands where the
// pointer is now even if no move event came first.
void GameWindow::OnButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  GameWindow* self = Owner(w);
  self->input_.Cursor(x, y);
  self->input_.Button(button, action == GLFW_PRESS);
}

void GameWindow::OnScroll(GLFWwindow* w, double dx, double dy) {
  Owner(w)->input_.Scroll(dx, dy);
}

// Only the press of F11 is kept from the Input; its repeats and release go on to it like those of
// any other key.
void GameWindow::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  GameWindow* self = Owner(w);
  // F11 switches between the window and the full screen, as desktop games do.
  if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
    self->SetFullscreen(!self->fullscreen_);
    return;
  }
  self->input_.Key(key, action);
}

void GameWindow::OnChar(GLFWwindow* w, unsigned int code_point) {
  Owner(w)->input_.Character(code_point);
}

// Gaining focus is not reported, only losing it.
void GameWindow::OnFocus(GLFWwindow* w, int focused) {
  if (focused == GLFW_FALSE) Owner(w)->input_.FocusLost();
}

void GameWindow::OnIconify(GLFWwindow* w, int iconified) {
  GameWindow* self = Owner(w);
  if (self->pause_handler_) self->pause_handler_(iconified == GLFW_TRUE);
}

// The size passed in covers the framebuffer alone, so it is ignored and UpdateSizes reads both
// sizes afresh.
void GameWindow::OnFramebufferSize(GLFWwindow* w, int /*width*/, int /*height*/) {
  Owner(w)->UpdateSizes();
}

}  // namespace bs
