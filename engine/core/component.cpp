/*
 * Gives components their shared services by passing calls on to the World: routines and delayed
 * calls are kept there, filed under this component's pointer, and not in the component itself.
 * Starting a routine needs an active object, while the Invoke calls make no such check here.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/world.h"

namespace bs {

const std::string& Component::name() const {
  return game_object_->name();
}

std::string Component::TypeName() const {
  // Through the reference typeid sees the object's actual class, so a derived component reports
  // its own name.
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // raw name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not refresh the component. The new value is stored before
  // the World is told.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return StartRoutine(std::string(), std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
  if (!game_object_->activeInHierarchy() || destroying_) {
    world().log().Warn("routine " + name + " not started: " + this->name() + " is inactive");
    // The routine is dropped here, and the caller gets an empty handle.
    return {};
  }
  return world().routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
  world().routines().Stop(this, name);
}

void Component::StopRoutine(RoutineHandle handle) {
  world().routines().Stop(handle.id());
}

void Component::StopAllRoutines() {
  world().routines().StopAll(this);
}

std::size_t Component::runningRoutines() const {
  return world().routines().CountFor(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  world().invokes().Invoke(this, std::move(name), delay, 0.0f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeat_rate,
                                std::function<void()> call) {
  // Written as a negation so that NaN is refused along with zero and negative rates; Invoke above
  // passes a rate of 0 for its single call.
  if (!(repeat_rate > 0.0f)) {
    world().log().Error("InvokeRepeating " + name + ": the repeat rate must be above 0");
    return;
  }
  world().invokes().Invoke(this, std::move(name), delay, repeat_rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
  world().invokes().Cancel(this, name);
}

void Component::CancelInvoke() {
  world().invokes().CancelAll(this);
}

bool Component::IsInvoking(std::string_view name) const {
  return world().invokes().IsInvoking(this, name);
}

bool Component::IsInvoking() const {
  return world().invokes().IsInvoking(this);
}

}  // namespace bs
