#pragma once

namespace bs {

class GameObject;

namespace sink_piece {

// Takes a piece of wreckage out of the physics: its collider and its body stop at once (so the
// sea no longer holds it up in the rest of this frame's steps) and are removed at the frame's
// end. From then on the piece's own script moves it.
void RemovePhysics(GameObject& piece);

}  // namespace sink_piece
}  // namespace bs
