#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec3.h"

namespace bs {

class NavMesh;

// Sails its object over the scene's navigation mesh (SceneNavMesh): given a destination it
// finds a path around the islands and follows it at its speed, turning its bow toward where it
// goes, until it is within its stopping distance of the path's end. A goal that cannot be
// reached gives a partial path to the nearest reachable point. Without a mesh in the scene it
// holds its place and says so once.
class NavMeshAgent : public Component {
 public:
  enum class PathStatus { kComplete, kPartial, kInvalid };

  // --- settings
  float speed = 3.5f;
  // Degrees per second that the bow turns toward the way ahead.
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;

  // A path from where the agent stands; false when none could be found (then the agent keeps
  // no path).
  bool SetDestination(Vec3 target);
  // Forgets the path; the agent stays where it is.
  void ResetPath();
  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped) { stopped_ = stopped; }
  bool hasPath() const { return !corners_.empty(); }
  PathStatus pathStatus() const { return status_; }
  Vec3 destination() const { return destination_; }
  // Along the rest of the path; 0 without a path.
  float remainingDistance() const;
  // The corners still ahead, the next one first.
  std::vector<Vec3> pathCorners() const;

  void Update() override;

 private:
  const NavMesh* Mesh();

  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
  Vec3 destination_;
  PathStatus status_ = PathStatus::kInvalid;
  bool stopped_ = false;
  bool told_no_mesh_ = false;
};

}  // namespace bs
