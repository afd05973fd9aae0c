/*
 * Admits connections against a total cap and a cap per address, under one mutex. The total stays
 * equal to the sum of the per-address counts, because both change together.
 */
#include "backend/connection_limits.h"

#include <algorithm>

namespace bs::backend {

// Caps of 0 are raised to 1. With a total of 100, busy starts at 75.
ConnectionLimits::ConnectionLimits(std::size_t total, std::size_t per_address)
    : total_(std::max<std::size_t>(1, total)),
      per_address_(std::max<std::size_t>(1, per_address)),
      busy_at_(std::max<std::size_t>(1, total_ - total_ / 4)) {}

ConnectionLimits::Admission ConnectionLimits::TryOpen(const std::string& address) {
  std::lock_guard lock(mutex_);
  // Checked before the lookup, which would otherwise add an entry for a refused address.
  if (open_ >= total_) return Admission::kServerFull;
  std::size_t& mine = by_address_[address];
  if (mine >= per_address_) return Admission::kAddressFull;
  ++mine;
  ++open_;
  return Admission::kAdmitted;
}

void ConnectionLimits::Close(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto found = by_address_.find(address);
  if (found == by_address_.end() || found->second == 0) return;
  // Dropping the entry at zero keeps the map to addresses with open connections.
  if (--found->second == 0) by_address_.erase(found);
  --open_;
}

std::size_t ConnectionLimits::Open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool ConnectionLimits::Busy() const {
  std::lock_guard lock(mutex_);
  return open_ >= busy_at_;
}

}  // namespace bs::backend
