#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

class GameObject;
class World;

// Scenes are builder functions registered by name and build index. Loading one destroys every
// object not kept with DontDestroyOnLoad and runs the builder; during a frame the load happens
// at the end of the frame, outside a frame it happens at once.
class SceneManager {
 public:
  using Builder = std::function<void(World&)>;
  static constexpr int kNoBuildIndex = -1;

  explicit SceneManager(World& world) : world_(world) {}

  // Registering a name again replaces its builder and index.
  void Register(std::string name, int build_index, Builder builder);
  bool HasScene(std::string_view name) const;
  // Unknown scenes are refused with a logged error. A later request in the same frame wins.
  bool LoadScene(std::string_view name);
  bool LoadScene(int build_index);
  // "" and kNoBuildIndex before the first load.
  const std::string& activeSceneName() const { return active_name_; }
  int activeSceneIndex() const { return active_index_; }
  bool loadPending() const { return pending_.has_value(); }
  std::vector<std::string> sceneNames() const;
  // Keeps the object's whole root across scene loads.
  void DontDestroyOnLoad(GameObject* object);

 private:
  friend class World;
  struct Entry {
    std::string name;
    int build_index = kNoBuildIndex;
    Builder builder;
  };
  bool Request(std::size_t entry);

  World& world_;
  std::vector<Entry> entries_;
  std::optional<std::size_t> pending_;
  std::string active_name_;
  int active_index_ = kNoBuildIndex;
};

}  // namespace bs
