/*
 * Keeps the list of scenes and turns load requests into an index into it. Request either has the
 * World load that entry now or leaves it in pending_.
 */
#include "engine/scene/scene_manager.h"

#include <string>

#include "engine/core/world.h"

namespace bs {

void SceneManager::Register(std::string name, int build_index, Builder builder) {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      // Replaced in place, so an index already held in pending_ still means the same name.
      entry.build_index = build_index;
      entry.builder = std::move(builder);
      return;
    }
  }
  entries_.push_back({std::move(name), build_index, std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.name == name) return true;
  }
  return false;
}

bool SceneManager::LoadScene(std::string_view name) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return Request(i);
  }
  world_.log().Error("scene " + std::string(name) + " is not registered");
  return false;
}

bool SceneManager::LoadScene(int build_index) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Scenes without a build index share kNoBuildIndex, so asking for -1 matches none of them and
    // logs the error.
    if (build_index != kNoBuildIndex && entries_[i].build_index == build_index) return Request(i);
  }
  world_.log().Error("no scene has build index " + std::to_string(build_index));
  return false;
}

bool SceneManager::Request(std::size_t entry) {
  // A load destroys objects, so it waits while the World is stepping, loading or building. True
  // therefore means accepted, not yet loaded.
  if (world_.stepping_ || world_.loading_scene_ || world_.build_depth_ > 0) {
    pending_ = entry;
  } else {
    world_.LoadSceneNow(entry);
  }
  return true;
}

std::vector<std::string> SceneManager::sceneNames() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // The flag is set on the topmost object, so passing a child keeps its whole hierarchy.
  object->transform().root().gameObject().dont_destroy_on_load_ = true;
}

}  // namespace bs
