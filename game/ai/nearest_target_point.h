#pragma once

namespace bs {

class GameObject;
class World;

// The nearest active "TargetPoint" marker of a ship other than the searcher's own, in straight
// 3D distance from the searcher, among those nearer than 10000 units; the first met wins a tie.
// Null when there is none.
GameObject* NearestTargetPoint(World& world, const GameObject& searcher);

}  // namespace bs
