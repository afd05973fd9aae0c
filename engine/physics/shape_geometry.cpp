/*
 * Answers two kinds of question about world-space shapes: where a ray first enters one, and how
 * far and which way to push one out of another. Ray tests narrow or solve for a distance along the
 * ray, while contact tests either find the nearest point or compare projections on separating axes
 * and keep the shallowest push. Contact normals point from the second shape toward the first.
 * Output structs are written only when a test returns true, so callers may keep an earlier result
 * across misses.
 */
#include "engine/physics/shape_geometry.h"

#include <cmath>
#include <utility>

namespace bs::physics {
namespace {

// Barycentric slack that keeps a ray from slipping through the shared edge of two triangles.
constexpr float kEdgeSlack = 1e-6f;
// Cross products of nearly parallel edges are too short to be trusted as separating axes.
constexpr float kMinAxisLength = 1e-5f;
// An edge axis must beat the best face axis clearly before it is used: face normals give a calm
// push for resting boxes.
constexpr float kEdgeAxisBias = 0.95f;

float Component(Vec3 v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Radius of the box projected on a unit axis.
float ProjectedRadius(const OrientedBox& box, Vec3 axis) {
  // A box is symmetric about its centre, so absolute values pick the farthest corner without
  // trying all eight.
  return box.half[0] * std::fabs(Vec3::Dot(box.axis[0], axis)) +
         box.half[1] * std::fabs(Vec3::Dot(box.axis[1], axis)) +
         box.half[2] * std::fabs(Vec3::Dot(box.axis[2], axis));
}

// The corner of the box farthest along direction.
Vec3 Support(const OrientedBox& box, Vec3 direction) {
  Vec3 p = box.center;
  for (int k = 0; k < 3; ++k) {
    // A tie takes the positive side, so a direction square to a face yields one of that face's
    // corners, not its middle.
    float s = Vec3::Dot(box.axis[k], direction) >= 0.0f ? 1.0f : -1.0f;
    p += box.axis[k] * (box.half[k] * s);
  }
  return p;
}

// The least push found so far along the tested separating axes.
struct BestAxis {
  float depth = Mathf::kInfinity;
  Vec3 normal;

  // With depth at 1.0, an edge overlap of 0.96 is refused and 0.94 is taken. On equal face
  // overlaps the axis offered first stays.
  void Offer(float depth_along, Vec3 normal_along, bool is_edge) {
    float limit = is_edge ? depth * kEdgeAxisBias : depth;
    if (depth_along < limit) {
      depth = depth_along;
      normal = normal_along;
    }
  }
};

}  // namespace

// Each world extent adds up what the three half sizes contribute to that world axis, signs
// dropped, which gives the tightest box without visiting corners.
Aabb OrientedBox::Bounds() const {
  Vec3 extent;
  extent.x = std::fabs(axis[0].x) * half[0] + std::fabs(axis[1].x) * half[1] +
             std::fabs(axis[2].x) * half[2];
  extent.y = std::fabs(axis[0].y) * half[0] + std::fabs(axis[1].y) * half[1] +
             std::fabs(axis[2].y) * half[2];
  extent.z = std::fabs(axis[0].z) * half[0] + std::fabs(axis[1].z) * half[1] +
             std::fabs(axis[2].z) * half[2];
  return {center - extent, center + extent};
}

// Bit k of index (0 to 7) picks the side on axis k: 5 is binary 101, so plus on axes 0 and 2 and
// minus on axis 1.
Vec3 OrientedBox::Corner(int index) const {
  Vec3 p = center;
  for (int k = 0; k < 3; ++k) {
    float s = (index >> k) & 1 ? 1.0f : -1.0f;
    p += axis[k] * (half[k] * s);
  }
  return p;
}

// Cuts the ray by the three pairs of parallel faces in the box's own axes. The ray is inside the
// box between the latest entry and the earliest exit, and the axis of the latest entry gives the
// normal.
bool RayBox(Vec3 origin, Vec3 direction, float max_distance, const OrientedBox& box,
            RayHitInfo& hit) {
  Vec3 relative = origin - box.center;
  float t_near = -Mathf::kInfinity;
  float t_far = Mathf::kInfinity;
  int near_axis = -1;
  float near_sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float e = Vec3::Dot(box.axis[i], relative);
    float f = Vec3::Dot(box.axis[i], direction);
    float h = box.half[i];
    // A ray parallel to this pair of faces never crosses them, and dividing by f would fail; it
    // either lies between them or misses the box.
    if (f == 0.0f) {
      if (e < -h || e > h) return false;
      continue;
    }
    float t1 = (-h - e) / f;
    float t2 = (h - e) / f;
    // Entry through the negative face faces back along the axis, hence -1; when the ray runs the
    // other way the two distances swap and so does the sign.
    float sign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > t_near) {
      t_near = t1;
      near_axis = i;
      near_sign = sign;
    }
    if (t2 < t_far) t_far = t2;
    if (t_near > t_far) return false;
  }
  // A negative entry means the origin is inside the box or already past it. near_axis stays -1
  // when the direction is zero, which would otherwise index outside the axes.
  if (near_axis < 0 || t_near < 0.0f || t_near > max_distance) return false;
  hit.distance = t_near;
  hit.normal = box.axis[near_axis] * near_sign;
  return true;
}

bool RaySphere(Vec3 origin, Vec3 direction, float max_distance, const Sphere& sphere,
               RayHitInfo& hit) {
  Vec3 m = origin - sphere.center;
  float r2 = sphere.radius * sphere.radius;
  // Only a strictly inside origin is let out; one exactly on the surface goes on to the direction
  // test.
  if (m.sqrMagnitude() < r2) return false;
  float b = Vec3::Dot(m, direction);
  // The origin is outside and the ray is moving away from the centre.
  if (b > 0.0f) return false;
  // The squared distance of the ray from the centre, taken from the perpendicular itself so that
  // far-away shots keep their precision.
  Vec3 perpendicular = m - direction * b;
  float discriminant = r2 - perpendicular.sqrMagnitude();
  if (discriminant < 0.0f) return false;
  // The nearer of the two crossings: a centre 10 straight ahead with radius 2 gives b = -10 and a
  // discriminant of 4, so t = 10 - 2 = 8.
  float t = -b - std::sqrt(discriminant);
  // Rounding can put an origin on the surface slightly past its own entry point.
  if (t < 0.0f) t = 0.0f;
  if (t > max_distance) return false;
  hit.distance = t;
  Vec3 outward = origin + direction * t - sphere.center;
  hit.normal = outward.normalized();
  // A sphere of zero radius hit at its centre has no outward direction, so the normal faces back
  // along the ray.
  if (hit.normal.sqrMagnitude() == 0.0f) hit.normal = -direction;
  return true;
}

bool RayHalfSpace(Vec3 origin, Vec3 direction, float max_distance, const HalfSpace& sea,
                  RayHitInfo& hit) {
  float height = Vec3::Dot(origin - sea.point, sea.normal);
  if (height < 0.0f) return false;
  float rate = Vec3::Dot(direction, sea.normal);
  // A level or rising ray never reaches the surface from above; this also keeps the division below
  // from meeting zero.
  if (rate >= 0.0f) return false;
  // From height 10, sinking 0.5 per unit of travel, the ray meets the surface at t = 20.
  float t = -height / rate;
  if (t > max_distance) return false;
  hit.distance = t;
  hit.normal = sea.normal;
  return true;
}

bool RayTriangle(Vec3 origin, Vec3 direction, float max_distance, const Triangle& triangle,
                 RayHitInfo& hit) {
  Vec3 e1 = triangle.b - triangle.a;
  Vec3 e2 = triangle.c - triangle.a;
  Vec3 p = Vec3::Cross(direction, e2);
  float det = Vec3::Dot(e1, p);
  // The determinant vanishes when the ray runs parallel to the triangle's plane or the triangle
  // has no area; neither has a single crossing point.
  if (std::fabs(det) < 1e-12f) return false;
  float inverse = 1.0f / det;
  Vec3 s = origin - triangle.a;
  float u = Vec3::Dot(s, p) * inverse;
  // u and v are the weights of corners b and c at the crossing; a has what remains of 1, so the
  // three bounds together keep the point inside.
  if (u < -kEdgeSlack || u > 1.0f + kEdgeSlack) return false;
  Vec3 q = Vec3::Cross(s, e1);
  float v = Vec3::Dot(direction, q) * inverse;
  if (v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) return false;
  // t counts lengths of direction, whether unit or not, which is why TriangleMesh::Raycast can
  // pass a scaled direction.
  float t = Vec3::Dot(e2, q) * inverse;
  if (t < 0.0f || t > max_distance) return false;
  Vec3 normal = Vec3::Cross(e1, e2).normalized();
  if (Vec3::Dot(normal, direction) > 0.0f) normal = -normal;
  hit.distance = t;
  hit.normal = normal;
  return true;
}

// Only says whether the box is worth opening. Since t_min starts at 0, a ray starting inside
// counts as a hit, unlike in RayBox; the tree walk needs that to reach triangles around the
// origin.
bool RayAabb(Vec3 origin, Vec3 inverse_direction, float max_distance, const Aabb& box) {
  float t_min = 0.0f;
  float t_max = max_distance;
  for (int i = 0; i < 3; ++i) {
    float o = Component(origin, i);
    float lo = Component(box.min, i);
    float hi = Component(box.max, i);
    float inv = Component(inverse_direction, i);
    // A zero direction component has an infinite reciprocal. Multiplying it by a zero gap, when
    // the origin lies on a face, would give NaN, so the slab is checked by position alone.
    if (std::isinf(inv)) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) * inv;
    float t2 = (hi - o) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_min) t_min = t1;
    if (t2 < t_max) t_max = t2;
    if (t_min > t_max) return false;
  }
  return true;
}

bool ContactSphereSphere(const Sphere& a, const Sphere& b, ContactInfo& contact) {
  Vec3 d = a.center - b.center;
  float reach = a.radius + b.radius;
  float d2 = d.sqrMagnitude();
  if (d2 > reach * reach) return false;
  float distance = std::sqrt(d2);
  // Coinciding centres give no direction to part along, so up stands in and the division by a
  // near-zero distance is avoided.
  contact.normal = distance > 1e-6f ? d / distance : Vec3::up();
  contact.depth = reach - distance;
  contact.point = b.center + contact.normal * b.radius;
  return true;
}

Vec3 ClosestPointOnBox(Vec3 p, const OrientedBox& box) {
  Vec3 relative = p - box.center;
  Vec3 q = box.center;
  for (int k = 0; k < 3; ++k) {
    // Clamping each local coordinate leaves an inside point where it is and pulls an outside one
    // to the nearest face, edge or corner.
    float d = Mathf::Clamp(Vec3::Dot(relative, box.axis[k]), -box.half[k], box.half[k]);
    q += box.axis[k] * d;
  }
  return q;
}

// With the centre outside, the push runs from the nearest box point to the centre. With the centre
// inside, or so close to the surface that this direction is unusable, the code falls through to
// the nearest face.
bool ContactSphereBox(const Sphere& a, const OrientedBox& b, ContactInfo& contact) {
  Vec3 relative = a.center - b.center;
  float local[3];
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    local[k] = Vec3::Dot(relative, b.axis[k]);
    if (std::fabs(local[k]) > b.half[k]) inside = false;
  }
  if (!inside) {
    Vec3 q = ClosestPointOnBox(a.center, b);
    Vec3 d = a.center - q;
    float d2 = d.sqrMagnitude();
    if (d2 > a.radius * a.radius) return false;
    float distance = std::sqrt(d2);
    if (distance > 1e-6f) {
      contact.normal = d / distance;
      contact.depth = a.radius - distance;
      contact.point = q;
      return true;
    }
  }
  // The centre is within the box: leave through the nearest face.
  int best = 0;
  float best_gap = Mathf::kInfinity;
  for (int k = 0; k < 3; ++k) {
    float gap = b.half[k] - std::fabs(local[k]);
    if (gap < best_gap) {
      best_gap = gap;
      best = k;
    }
  }
  float sign = local[best] >= 0.0f ? 1.0f : -1.0f;
  contact.normal = b.axis[best] * sign;
  // The centre must first reach the face and then clear it by a radius: radius 1 with the centre
  // 0.25 below the face gives a depth of 1.25.
  contact.depth = a.radius + best_gap;
  contact.point = a.center + contact.normal * best_gap;
  return true;
}

// There is no lower limit, because everything below the surface is solid: radius 1 at height -3 is
// in contact with depth 4.
bool ContactSphereHalfSpace(const Sphere& a, const HalfSpace& b, ContactInfo& contact) {
  float height = Vec3::Dot(a.center - b.point, b.normal);
  if (height > a.radius) return false;
  contact.normal = b.normal;
  contact.depth = a.radius - height;
  contact.point = a.center - b.normal * height;
  return true;
}

// Finds which region around the triangle holds p: a corner, an edge or the face. The dot products
// are shared between the tests, and the first region that matches returns, so the face formula at
// the end runs only when no corner or edge claimed the point.
Vec3 ClosestPointOnTriangle(Vec3 p, const Triangle& t) {
  Vec3 ab = t.b - t.a;
  Vec3 ac = t.c - t.a;
  Vec3 ap = p - t.a;
  float d1 = Vec3::Dot(ab, ap);
  float d2 = Vec3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return t.a;
  Vec3 bp = p - t.b;
  float d3 = Vec3::Dot(ab, bp);
  float d4 = Vec3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return t.b;
  float vc = d1 * d4 - d3 * d2;
  // Nearest to edge ab. d1 and d3 have opposite signs here, so the ratio is the share of the way
  // from a to b: d1 = 3 and d3 = -1 give 0.75.
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return t.a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - t.c;
  float d5 = Vec3::Dot(ab, cp);
  float d6 = Vec3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return t.c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return t.a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  float denominator = 1.0f / (va + vb + vc);
  // p lies over the face; the three areas become weights that add up to 1.
  return t.a + ab * (vb * denominator) + ac * (vc * denominator);
}

bool ContactSphereTriangle(const Sphere& a, const Triangle& b, ContactInfo& contact) {
  Vec3 face = Vec3::Cross(b.b - b.a, b.c - b.a).normalized();
  // A triangle without area has no face normal to fall back on, so it makes no contact.
  if (face.sqrMagnitude() == 0.0f) return false;
  Vec3 q = ClosestPointOnTriangle(a.center, b);
  Vec3 d = a.center - q;
  float d2 = d.sqrMagnitude();
  if (d2 > a.radius * a.radius) return false;
  float distance = std::sqrt(d2);
  // A centre lying on the triangle is pushed to the side its winding faces.
  contact.normal = distance > 1e-6f ? d / distance : face;
  contact.depth = a.radius - distance;
  contact.point = q;
  return true;
}

// Separating axis test on up to fifteen directions: three face normals from each box and the nine
// cross products of their edges. One axis with a gap proves the boxes apart; otherwise the
// smallest overlap becomes the push.
bool ContactBoxBox(const OrientedBox& a, const OrientedBox& b, ContactInfo& contact) {
  Vec3 between = a.center - b.center;
  BestAxis best;
  auto test = [&](Vec3 axis, bool is_edge) {
    float separation = Vec3::Dot(between, axis);
    float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(separation);
    if (overlap < 0.0f) return false;
    // The axis is turned to point from b toward a, so the push moves a away.
    best.Offer(overlap, separation >= 0.0f ? axis : -axis, is_edge);
    return true;
  };
  for (int k = 0; k < 3; ++k) {
    if (!test(a.axis[k], false) || !test(b.axis[k], false)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      Vec3 axis = Vec3::Cross(a.axis[i], b.axis[j]);
      float length = axis.magnitude();
      // Nearly parallel edges give no usable direction, and dividing by their length would blow up
      // rounding errors.
      if (length < kMinAxisLength) continue;
      if (!test(axis / length, true)) return false;
    }
  }
  contact.normal = best.normal;
  contact.depth = best.depth;
  // Starts at the corner of a deepest in b and steps back half the depth, to the middle of the
  // overlap.
  contact.point = Support(a, -best.normal) + best.normal * (best.depth * 0.5f);
  return true;
}

bool ContactBoxHalfSpace(const OrientedBox& a, const HalfSpace& b, ContactInfo& contact) {
  float height = Vec3::Dot(a.center - b.point, b.normal);
  // Height of the lowest corner: a centre at 1 with a projected radius of 1.5 gives -0.5, and so a
  // depth of 0.5.
  float lowest = height - ProjectedRadius(a, b.normal);
  if (lowest > 0.0f) return false;
  // The contact point is the middle of the corners under the surface, laid on the surface.
  Vec3 sum;
  int count = 0;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = a.Corner(i);
    float h = Vec3::Dot(corner - b.point, b.normal);
    if (h <= 0.0f) {
      sum += corner - b.normal * h;
      ++count;
    }
  }
  contact.normal = b.normal;
  contact.depth = -lowest;
  // Rounding may leave no corner counted on a bare touch; the centre laid on the surface then
  // avoids dividing by zero.
  contact.point = count > 0 ? sum / static_cast<float>(count) : a.center - b.normal * height;
  return true;
}

// The same idea as ContactBoxBox, on up to thirteen axes: the triangle's normal, three box axes
// and nine edge pairs. Corners are taken relative to the box centre, so the box always spans -r to
// r on the tested axis.
bool ContactBoxTriangle(const OrientedBox& a, const Triangle& b, ContactInfo& contact) {
  Vec3 v[3] = {b.a - a.center, b.b - a.center, b.c - a.center};
  Vec3 edges[3] = {b.b - b.a, b.c - b.b, b.a - b.c};
  BestAxis best;
  auto test = [&](Vec3 axis, bool is_edge) {
    float r = ProjectedRadius(a, axis);
    float p0 = Vec3::Dot(v[0], axis);
    float p1 = Vec3::Dot(v[1], axis);
    float p2 = Vec3::Dot(v[2], axis);
    float lo = std::fmin(p0, std::fmin(p1, p2));
    float hi = std::fmax(p0, std::fmax(p1, p2));
    if (lo > r || hi < -r) return false;
    // Two ways out: past the triangle's high end or past its low end. With r = 1, lo = -0.2 and hi
    // = 3, they cost 4 and 1.2, so the box goes back along the axis.
    float push_forward = hi + r;
    float push_back = r - lo;
    if (push_forward <= push_back) {
      best.Offer(push_forward, axis, is_edge);
    } else {
      best.Offer(push_back, -axis, is_edge);
    }
    return true;
  };
  Vec3 face = Vec3::Cross(edges[0], edges[1]);
  float face_length = face.magnitude();
  // The cross product of two edges grows with length squared, so the limit is squared too.
  if (face_length < kMinAxisLength * kMinAxisLength) return false;
  if (!test(face / face_length, false)) return false;
  for (int k = 0; k < 3; ++k) {
    if (!test(a.axis[k], false)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      Vec3 axis = Vec3::Cross(a.axis[i], edges[j]);
      float length = axis.magnitude();
      if (length < kMinAxisLength) continue;
      if (!test(axis / length, true)) return false;
    }
  }
  contact.normal = best.normal;
  contact.depth = best.depth;
  contact.point = Support(a, -best.normal) + best.normal * (best.depth * 0.5f);
  return true;
}

}  // namespace bs::physics
