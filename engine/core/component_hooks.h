#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/component.h"

namespace bs {

// The per-frame hooks a component type gives a body of its own. The World keeps a list per
// hook of the components that have one, so that a frame does not visit the many components
// (sounds, meshes, pooled balls) that only wake, enable and run routines.
enum ComponentHookBit : std::uint8_t {
  kFixedUpdateHook = 1 << 0,
  kUpdateHook = 1 << 1,
  kLateUpdateHook = 1 << 2,
};

// Taken from the type at AddComponent. A hook that cannot be named plainly (private, or
// overloaded) counts as overridden: calling an empty hook is harmless, skipping a real one is not.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  using Plain = void (Component::*)();
  std::uint8_t hooks = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) hooks |= kFixedUpdateHook;
  } else {
    hooks |= kFixedUpdateHook;
  }
  if constexpr (requires { &T::Update; }) {
    if (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= kUpdateHook;
  } else {
    hooks |= kUpdateHook;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) hooks |= kLateUpdateHook;
  } else {
    hooks |= kLateUpdateHook;
  }
  return hooks;
}

}  // namespace bs
