#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Log;

// The pieces of the running scene that other pieces reach by type: a scene's builder says what
// the scene provides (its controller, its screen, ...), and a component asks for what it needs
// by the type it needs, never by whoever happened to wake first. One service per type; a later
// registration of the same type replaces the earlier one. Loading a scene starts an empty set.
//
// A service registered with Provide belongs to someone else; when it is a component, it counts
// as gone once the component is destroyed. One made with Emplace is owned here.
//
// Get is for a service the caller cannot do without: when the scene lacks it, the log names the
// missing type and a debug build stops on an assert; a release build goes on with the type's
// stand-in T::Absent (which does what nobody being there means), made once per scene. Find is
// for a service that may well be absent, and answers nullptr then.
class SceneServices {
 public:
  explicit SceneServices(Log& log) : log_(log) {}
  SceneServices(const SceneServices&) = delete;
  SceneServices& operator=(const SceneServices&) = delete;

  template <class T>
  T& Provide(T& service) {
    Component* owner = nullptr;
    if constexpr (std::is_polymorphic_v<T>) owner = dynamic_cast<Component*>(&service);
    Put(typeid(T), Entry{&service, owner != nullptr, Ref<Component>(owner), nullptr});
    return service;
  }

  template <class T, class Impl = T, class... Args>
  Impl& Emplace(Args&&... args) {
    static_assert(std::is_base_of_v<T, Impl>, "the service's type is a base of what is made");
    static_assert(!std::is_base_of_v<Component, Impl>,
                  "components are added to objects and provided, not made here");
    auto made = std::make_shared<Impl>(std::forward<Args>(args)...);
    Impl& service = *made;
    Put(typeid(T), Entry{static_cast<T*>(&service), false, {}, std::move(made)});
    return service;
  }

  template <class T>
  T* Find() const {
    return static_cast<T*>(Lookup(typeid(T)));
  }

  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    return StandIn<T>();
  }

  template <class T>
  bool Has() const {
    return Find<T>() != nullptr;
  }

  // Forgets every service (the World does so when it loads a scene).
  void Clear();

  // The type's name as written in the code ("bs::ShipThrottle").
  template <class T>
  static std::string NameOf() {
    return Demangled(typeid(T));
  }

 private:
  struct Entry {
    void* service = nullptr;
    bool guarded = false;
    Ref<Component> owner;
    std::shared_ptr<void> owned;
  };

  template <class T>
  T& StandIn() {
    static_assert(
        requires { typename T::Absent; },
        "a service fetched with Get names its stand-in for a scene without it, T::Absent");
    using Absent = typename T::Absent;
    static_assert(std::is_base_of_v<T, Absent>, "T::Absent is a T");
    const std::type_index key(typeid(T));
    auto it = stand_ins_.find(key);
    if (it == stand_ins_.end()) {
      ReportMissing(NameOf<T>());
      auto made = std::make_shared<Absent>();
      T* service = made.get();
      it = stand_ins_.emplace(key, Entry{service, false, {}, std::move(made)}).first;
    }
    return *static_cast<T*>(it->second.service);
  }

  void Put(std::type_index type, Entry entry);
  void* Lookup(std::type_index type) const;
  void ReportMissing(const std::string& type_name);
  static std::string Demangled(const std::type_info& type);

  Log& log_;
  std::unordered_map<std::type_index, Entry> services_;
  std::unordered_map<std::type_index, Entry> stand_ins_;
};

}  // namespace bs
