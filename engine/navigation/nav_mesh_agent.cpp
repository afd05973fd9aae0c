#include "engine/navigation/nav_mesh_agent.h"

#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/scene_nav_mesh.h"

namespace bs {
namespace {

// Bows turn only when the way ahead is more than this far, so that a reached corner does not
// spin the object.
constexpr float kTurnDistance = 1e-3f;

Vec3 Flat(Vec3 v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

const NavMesh* NavMeshAgent::Mesh() {
  const SceneNavMesh* scene_mesh = world().services().Find<SceneNavMesh>();
  const NavMesh* mesh = scene_mesh != nullptr ? scene_mesh->mesh() : nullptr;
  if (mesh == nullptr && !told_no_mesh_) {
    told_no_mesh_ = true;
    world().log().Warn("navigation: " + gameObject().name() +
                       " has no navigation mesh to sail on; it holds its place");
  }
  return mesh;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  const NavMesh* mesh = Mesh();
  NavPath path;
  if (mesh == nullptr || !mesh->FindPath(transform().position(), target, path) ||
      path.corners.empty()) {
    ResetPath();
    return false;
  }
  corners_ = std::move(path.corners);
  // The agent sails at its own height, whatever the mesh's surface is.
  const float height = transform().position().y;
  for (Vec3& corner : corners_) corner.y = height;
  next_ = corners_.size() > 1 ? 1 : 0;
  status_ = path.complete ? PathStatus::kComplete : PathStatus::kPartial;
  return true;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  next_ = 0;
  status_ = PathStatus::kInvalid;
}

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0.0f;
  float left = 0.0f;
  Vec3 from = transform().position();
  for (std::size_t i = next_; i < corners_.size(); ++i) {
    left += Vec3::Distance(Flat(from), Flat(corners_[i]));
    from = corners_[i];
  }
  return left;
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
  if (corners_.empty()) return {};
  return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

void NavMeshAgent::Update() {
  if (stopped_ || corners_.empty()) return;
  if (remainingDistance() <= stoppingDistance) return;
  const float dt = world().time().deltaTime();
  float budget = speed * dt;
  Vec3 position = transform().position();
  Vec3 heading = Vec3::zero();
  // Never closer to the end than the stopping distance.
  float allowed = remainingDistance() - stoppingDistance;
  budget = budget < allowed ? budget : allowed;
  while (budget > 0.0f && next_ < corners_.size()) {
    const Vec3 corner = corners_[next_];
    const Vec3 way = Flat(corner - position);
    const float length = way.magnitude();
    if (length > kTurnDistance) heading = way / length;
    if (length <= budget) {
      position = {corner.x, position.y, corner.z};
      budget -= length;
      ++next_;
    } else {
      position += way * (budget / length);
      budget = 0.0f;
    }
  }
  transform().SetPosition(position);
  if (heading.sqrMagnitude() > 0.0f) {
    const Quat facing = Quat::LookRotation(heading, Vec3::up());
    transform().SetRotation(Quat::RotateTowards(transform().rotation(), facing, angularSpeed * dt));
  }
  // The end of the path is kept (its last corner) so that a reached goal still counts as the
  // path's end.
  if (next_ >= corners_.size()) next_ = corners_.size() - 1;
}

}  // namespace bs
