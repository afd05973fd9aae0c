/*
 * Stores one entry per service type and finds it again by that type, as an untyped pointer that
 * the header's templates cast back.
 */
#include "engine/core/scene_services.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <iostream>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace bs {

void SceneServices::Put(std::type_index type, Entry entry) {
  services_.insert_or_assign(type, std::move(entry));
}

void* SceneServices::Lookup(std::type_index type) const {
  auto it = services_.find(type);
  if (it == services_.end()) return nullptr;
  const Entry& entry = it->second;
  // The owner's Ref reads null once the component is freed, so its old pointer is not handed out.
  if (entry.guarded && !entry.owner) return nullptr;
  return entry.service;
}

void SceneServices::Clear() {
  services_.clear();
  stand_ins_.clear();
}

void SceneServices::ReportMissing(const std::string& type_name) {
  const std::string line = "missing scene service " + type_name +
                           ": this scene does not provide it; going on without it";
  log_.Error(line);
#ifndef NDEBUG
  std::cerr << line << '\n';
#endif
  assert(!"a scene service that the game needs is missing (named in the log)");
}

std::string SceneServices::Demangled(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable != nullptr ? readable : type.name();
  // The demangler allocates its result with malloc; freeing null after a failure does nothing.
  std::free(readable);
  return name;
}

}  // namespace bs
