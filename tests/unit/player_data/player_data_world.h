/*
 * Builds a World whose Preferences system runs on a MemoryPreferenceBackend, and exposes the disk
 * so that tests can look at stored entries and count saves.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"

namespace bs::testing_support {

// A World with an in-memory preference store on a given device.
struct PlayerDataWorld {
  // The default disk is made anew for each call, so two worlds share stored data only when given
  // the same disk.
  explicit PlayerDataWorld(std::string device = "device-1111",
                           std::shared_ptr<MemoryPreferenceBackend::Disk> disk =
                               std::make_shared<MemoryPreferenceBackend::Disk>())
      : disk(disk),
        prefs(world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>(device, disk),
                                           world.log())) {}

  // Has to be declared before prefs: members are initialised in this order, and prefs refers to a
  // system added to world.
  World world;
  std::shared_ptr<MemoryPreferenceBackend::Disk> disk;
  Preferences& prefs;
};

}  // namespace bs::testing_support
