#pragma once

#include <memory>
#include <string>

#include "engine/prefs/preference_backend.h"

namespace bs {

// Keeps the entries in memory, for tests and headless servers. Backends made over the same
// disk see each other's saves, so a test can "restart" a device by opening a new store on it.
class MemoryPreferenceBackend : public PreferenceBackend {
 public:
  struct Disk {
    PreferenceEntries entries;
    int saves = 0;
  };

  explicit MemoryPreferenceBackend(std::string device_id = "memory-device",
                                   std::shared_ptr<Disk> disk = std::make_shared<Disk>())
      : device_id_(std::move(device_id)), disk_(std::move(disk)) {}

  PreferenceSnapshot Load() override { return {disk_->entries, device_id_, {}}; }
  std::string Save(const PreferenceEntries& entries) override {
    disk_->entries = entries;
    ++disk_->saves;
    return {};
  }

  const std::shared_ptr<Disk>& disk() const { return disk_; }

 private:
  std::string device_id_;
  std::shared_ptr<Disk> disk_;
};

}  // namespace bs
