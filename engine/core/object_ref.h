#pragma once

#include <cstdint>
#include <vector>

namespace bs {

class World;

namespace ref_detail {
// The World's table of live slots: entry slot holds the id of the live object or component that
// has the slot, 0 for a free one. It stays where it is for as long as the World lives.
const std::vector<std::uint64_t>* SlotTable(const World& world);
}  // namespace ref_detail

// A reference to a GameObject or component that reads as null once it has been destroyed
// (freed at the end of a frame), instead of dangling. Reading it costs one look into the
// World's table of live slots: the slot it was made with still holds its target's id.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target)  // NOLINT: implicit, like assigning a pointer
      : slots_(target != nullptr ? ref_detail::SlotTable(target->world()) : nullptr),
        id_(target != nullptr ? target->instanceId() : 0),
        target_(target),
        slot_(target != nullptr ? target->ref_slot_ : 0) {}

  // Defined here, so that every file that holds a Ref can read it without the World's header.
  T* get() const {
    return slots_ != nullptr && slot_ < slots_->size() && (*slots_)[slot_] == id_ ? target_
                                                                                  : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }

 private:
  const std::vector<std::uint64_t>* slots_ = nullptr;
  std::uint64_t id_ = 0;
  T* target_ = nullptr;
  std::uint32_t slot_ = 0;
};

}  // namespace bs
