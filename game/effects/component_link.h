#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/world.h"

namespace bs {

// Reads a component reference that is read very often (the pool's camera, at every ball's
// every smoke puff) without the type check of each read: it remembers the reference it last
// saw and looks that id up as a plain component, which can only be the same object, since ids
// are never reused.
template <class T>
class ComponentLink {
 public:
  T* Get(const Ref<T>& ref) {
    if (!(seen_ == ref)) {
      seen_ = ref;
      plain_ = ref.get();
    }
    return static_cast<T*>(plain_.get());
  }

 private:
  Ref<T> seen_;
  Ref<Component> plain_;
};

}  // namespace bs
