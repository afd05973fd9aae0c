/*
 * Turns a sea rectangle and its obstacle triangles into a grid of open and closed cells, then
 * answers questions about it. The constructor does all the changing: it starts with every cell
 * open, closes cells in three passes (land, the margin around land, the margin along the sea's
 * edge) and last numbers the connected stretches that remain. The queries after that only read the
 * grid: they map points to cells, test straight lines and look for the nearest open cell. Both the
 * numbering and the line test refuse to slip diagonally between closed cells, so they agree on
 * what is connected.
 */
#include "engine/navigation/sea_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace bs {
namespace {

// A triangle's part above keel depth, seen from above: at most four corners (x, z).
struct Outline {
  std::array<float, 8> xz{};
  int count = 0;

  // Has no bounds check: the array holds four corners, and AboveKeel adds no more than that.
  void Add(Vec3 p) {
    xz[static_cast<std::size_t>(count * 2)] = p.x;
    xz[static_cast<std::size_t>(count * 2 + 1)] = p.z;
    ++count;
  }
  float X(int i) const { return xz[static_cast<std::size_t>(i * 2)]; }
  float Z(int i) const { return xz[static_cast<std::size_t>(i * 2 + 1)]; }
};

// Walks the three edges, keeping corners at or above the keel and adding a point where an edge
// crosses it. One corner below gives two kept and two crossings, so four; two below give three;
// all below give none.
Outline AboveKeel(Vec3 a, Vec3 b, Vec3 c, float keel) {
  Outline outline;
  const Vec3 corners[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = corners[i];
    const Vec3 q = corners[(i + 1) % 3];
    const bool p_above = p.y >= keel;
    if (p_above) outline.Add(p);
    // The ends lie on different sides of the keel, so q.y - p.y is not zero. With the keel at -3,
    // p.y -5 and q.y -1 the crossing is at 2 / 4 = 0.5 of the edge.
    if (p_above != (q.y >= keel))
      outline.Add(Vec3::LerpUnclamped(p, q, (keel - p.y) / (q.y - p.y)));
  }
  return outline;
}

// Whether the outline (convex, perhaps flat to a line) and the square overlap: no axis of the
// square or of the outline's edges separates them.
bool Overlaps(const Outline& outline, float min_x, float min_z, float size) {
  // Projects both shapes on an axis and looks for a gap. The axis needs no unit length, since both
  // sides scale alike. Shapes that just touch are not separated, so they count as overlapping.
  const auto separated = [&](float ax, float az) {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -lo;
    for (int i = 0; i < outline.count; ++i) {
      const float d = outline.X(i) * ax + outline.Z(i) * az;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    float square_lo = std::numeric_limits<float>::infinity();
    float square_hi = -square_lo;
    for (const float x : {min_x, min_x + size}) {
      for (const float z : {min_z, min_z + size}) {
        const float d = x * ax + z * az;
        square_lo = std::min(square_lo, d);
        square_hi = std::max(square_hi, d);
      }
    }
    return hi < square_lo || square_hi < lo;
  };
  if (separated(1.0f, 0.0f) || separated(0.0f, 1.0f)) return false;
  for (int i = 0; i < outline.count; ++i) {
    const int j = (i + 1) % outline.count;
    const float ex = outline.X(j) - outline.X(i);
    const float ez = outline.Z(j) - outline.Z(i);
    // An edge of no length, as when a corner lies exactly on the keel, has no direction to test
    // and is skipped.
    if ((ex != 0.0f || ez != 0.0f) && separated(-ez, ex)) return false;
  }
  return true;
}

// In cells. Keeps the conversion to int in CellOf within range.
constexpr float kFarOff = 1.0e6f;

// Rounds up, so a last partial cell is kept whole: 101 across with cells of 2 gives 51. An empty
// length still gives one cell.
int CellsAcross(float length, float cell) {
  return std::max(1, static_cast<int>(std::ceil(length / cell)));
}

}  // namespace

SeaGrid::SeaGrid(const NavGeometry& geometry, const NavBuildSettings& settings)
    : cell_(settings.cell_size),
      min_x_(geometry.area_min.x),
      min_z_(geometry.area_min.z),
      sea_height_(geometry.area_min.y),
      width_(CellsAcross(geometry.area_max.x - geometry.area_min.x, settings.cell_size)),
      depth_(CellsAcross(geometry.area_max.z - geometry.area_min.z, settings.cell_size)),
      open_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), true),
      basin_(open_.size(), 0) {
  // The order matters: CloseAroundLand takes every closed cell for land, so the sea's edge must be
  // closed after it or the edge would grow too. Basins are numbered once no more cells will close.
  CloseLand(geometry, sea_height_ - settings.draft);
  CloseAroundLand(settings.agent_radius);
  CloseSeaEdge(settings.agent_radius);
  NumberBasins();
}

void SeaGrid::CloseLand(const NavGeometry& geometry, float keel) {
  const auto& v = geometry.obstacle_vertices;
  const auto& t = geometry.obstacle_triangles;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Outline outline =
        AboveKeel(v[static_cast<std::size_t>(t[i])], v[static_cast<std::size_t>(t[i + 1])],
                  v[static_cast<std::size_t>(t[i + 2])], keel);
    // The whole triangle lies deeper than the keel, so ships pass over it.
    if (outline.count == 0) continue;
    float lo_x = outline.X(0), hi_x = lo_x, lo_z = outline.Z(0), hi_z = lo_z;
    for (int k = 1; k < outline.count; ++k) {
      lo_x = std::min(lo_x, outline.X(k));
      hi_x = std::max(hi_x, outline.X(k));
      lo_z = std::min(lo_z, outline.Z(k));
      hi_z = std::max(hi_z, outline.Z(k));
    }
    // The outline's bounding box in cells. It may reach past the grid, so the loops below clamp
    // it.
    const Cell lo = CellOf({lo_x, 0.0f, lo_z});
    const Cell hi = CellOf({hi_x, 0.0f, hi_z});
    for (int z = std::max(lo.z, 0); z <= std::min(hi.z, depth_ - 1); ++z) {
      for (int x = std::max(lo.x, 0); x <= std::min(hi.x, width_ - 1); ++x) {
        const std::size_t index = static_cast<std::size_t>(Index({x, z}));
        if (open_[index] && Overlaps(outline, min_x_ + static_cast<float>(x) * cell_,
                                     min_z_ + static_cast<float>(z) * cell_, cell_)) {
          open_[index] = false;
        }
      }
    }
  }
}

void SeaGrid::CloseAroundLand(float radius) {
  // A copy from before any growth; reading open_ instead would let freshly closed cells grow in
  // their turn and spread the land without end.
  const std::vector<bool> water = open_;
  const int reach = static_cast<int>(std::ceil(radius / cell_));
  const auto is_land = [&](int x, int z) {
    return Inside({x, z}) && !water[static_cast<std::size_t>(Index({x, z}))];
  };
  // From the middle of a cell to the nearest point of a land cell this many cells away.
  const auto gap = [this](int cells) {
    return cells == 0 ? 0.0f : (static_cast<float>(std::abs(cells)) - 0.5f) * cell_;
  };
  for (int z = 0; z < depth_; ++z) {
    for (int x = 0; x < width_; ++x) {
      // Only shore cells grow the land: the others lie deeper inside it.
      if (!is_land(x, z) ||
          (is_land(x - 1, z) && is_land(x + 1, z) && is_land(x, z - 1) && is_land(x, z + 1))) {
        continue;
      }
      for (int dz = -reach; dz <= reach; ++dz) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const Cell near{x + dx, z + dz};
          // With radius 10 and cells of 2, reach is 5. A cell 5 across and 2 down has gaps 9 and
          // 3, and 81 + 9 < 100 closes it; at 5 and 3 the sum is 106 and it stays open.
          if (Inside(near) && gap(dx) * gap(dx) + gap(dz) * gap(dz) < radius * radius) {
            open_[static_cast<std::size_t>(Index(near))] = false;
          }
        }
      }
    }
  }
}

void SeaGrid::CloseSeaEdge(float radius) {
  const float max_x = min_x_ + static_cast<float>(width_) * cell_;
  const float max_z = min_z_ + static_cast<float>(depth_) * cell_;
  for (int z = 0; z < depth_; ++z) {
    for (int x = 0; x < width_; ++x) {
      const Vec3 c = Centre({x, z});
      // Measured from the cell's middle: with radius 10 and cells of 2, middles at 1 to 9 close
      // and 11 is the first that may stay open. A sea no wider than twice the radius closes
      // entirely.
      if (c.x - min_x_ < radius || max_x - c.x < radius || c.z - min_z_ < radius ||
          max_z - c.z < radius) {
        open_[static_cast<std::size_t>(Index({x, z}))] = false;
      }
    }
  }
}

// Flood fill from each open cell that has no number yet. Numbers start at 1, as 0 marks cells that
// are closed or not reached.
void SeaGrid::NumberBasins() {
  int basin = 0;
  std::vector<int> frontier;
  for (int start = 0; start < width_ * depth_; ++start) {
    if (!open_[static_cast<std::size_t>(start)] || basin_[static_cast<std::size_t>(start)] != 0) {
      continue;
    }
    ++basin;
    basin_[static_cast<std::size_t>(start)] = basin;
    frontier.assign(1, start);
    while (!frontier.empty()) {
      const Cell c = CellAt(frontier.back());
      frontier.pop_back();
      ++open_count_;
      for (const Cell n :
           {Cell{c.x - 1, c.z}, Cell{c.x + 1, c.z}, Cell{c.x, c.z - 1}, Cell{c.x, c.z + 1}}) {
        if (!IsOpen(n) || basin_[static_cast<std::size_t>(Index(n))] != 0) continue;
        // Numbered when pushed, not when popped, so that a cell enters the frontier once and
        // open_count_ counts it once.
        basin_[static_cast<std::size_t>(Index(n))] = basin;
        frontier.push_back(Index(n));
      }
    }
  }
}

SeaGrid::Cell SeaGrid::CellOf(Vec3 p) const {
  // Far off the sea (or no number at all) is as good as a million cells off it.
  const auto cells = [this](float along) {
    // Floor, not a plain cast: half a cell before the edge must give -1, outside the grid, where a
    // cast would give 0.
    const float c = std::floor(along / cell_);
    // The comparison is false for NaN, which therefore ends at -kFarOff. The result can lie off
    // the grid; check it before using its Index.
    return static_cast<int>(c > -kFarOff ? std::min(c, kFarOff) : -kFarOff);
  };
  return {cells(p.x - min_x_), cells(p.z - min_z_)};
}

Vec3 SeaGrid::Centre(Cell c) const {
  return {min_x_ + (static_cast<float>(c.x) + 0.5f) * cell_, sea_height_,
          min_z_ + (static_cast<float>(c.z) + 0.5f) * cell_};
}

// Steps from cell to cell in the order the line crosses their borders, and fails at the first
// closed one. A start that is closed or off the grid fails at once.
bool SeaGrid::LineIsOpen(Vec3 a, Vec3 b) const {
  Cell c = CellOf(a);
  if (!IsOpen(c)) return false;
  const float u = (a.x - min_x_) / cell_;
  const float v = (a.z - min_z_) / cell_;
  const float du = (b.x - a.x) / cell_;
  const float dv = (b.z - a.z) / cell_;
  const float inf = std::numeric_limits<float>::infinity();
  const int step_x = du > 0.0f ? 1 : -1;
  const int step_z = dv > 0.0f ? 1 : -1;
  // How far along the line (0 at a, 1 at b) the next border across x and across z lies.
  float next_x = du != 0.0f ? (static_cast<float>(c.x + (du > 0.0f ? 1 : 0)) - u) / du : inf;
  // Starting 0.5 into cell 0 with dv = 2, the first border is at (1 - 0.5) / 2 = 0.25 and the next
  // one 0.5 later, at 0.75. A line that does not move along an axis never meets its borders, hence
  // infinity.
  float next_z = dv != 0.0f ? (static_cast<float>(c.z + (dv > 0.0f ? 1 : 0)) - v) / dv : inf;
  const float each_x = du != 0.0f ? 1.0f / std::abs(du) : inf;
  const float each_z = dv != 0.0f ? 1.0f / std::abs(dv) : inf;
  // A border met exactly at b counts as crossed, so the cell behind it must be open too.
  while (std::min(next_x, next_z) <= 1.0f) {
    if (next_x < next_z) {
      c.x += step_x;
      next_x += each_x;
    } else if (next_z < next_x) {
      c.z += step_z;
      next_z += each_z;
    } else {
      // Through a corner: both cells beside it must be open too.
      if (!IsOpen({c.x + step_x, c.z}) || !IsOpen({c.x, c.z + step_z})) return false;
      c.x += step_x;
      c.z += step_z;
      next_x += each_x;
      next_z += each_z;
    }
    if (!IsOpen(c)) return false;
  }
  return true;
}

// Searches square rings outward from the cell of p. The height of p is ignored, and the result is
// empty when no open middle lies within reach.
std::optional<SeaGrid::Cell> SeaGrid::NearestOpen(Vec3 p, float within) const {
  const Cell middle = CellOf(p);
  const int rings = static_cast<int>(std::ceil(within / cell_)) + 1;
  std::optional<Cell> best;
  float best_distance = within;
  for (int ring = 0; ring <= rings; ++ring) {
    // Every cell of a later ring lies farther than this from p.
    if (best && (static_cast<float>(ring) - 0.5f) * cell_ > best_distance) break;
    for (int dz = -ring; dz <= ring; ++dz) {
      const bool edge_row = dz == -ring || dz == ring;
      // Visits just the rim of the ring: ring 2 takes dx from -2 to 2 in its first and last rows,
      // but only -2 and 2 in the rows between.
      for (int dx = -ring; dx <= ring; dx += edge_row ? 1 : 2 * std::max(ring, 1)) {
        const Cell c{middle.x + dx, middle.z + dz};
        if (!IsOpen(c)) continue;
        const float d = Vec3::Distance({p.x, sea_height_, p.z}, Centre(c));
        if (d <= best_distance) {
          best = c;
          best_distance = d;
        }
      }
    }
  }
  return best;
}

// Scans the whole grid with no limit on distance, so it costs more than NearestOpen on a big sea.
// Basin must be 1 or more, since 0 would match closed cells; a number no cell carries gives an
// empty result.
std::optional<SeaGrid::Cell> SeaGrid::NearestInBasin(Vec3 p, int basin) const {
  std::optional<Cell> best;
  float best_distance = std::numeric_limits<float>::infinity();
  for (int index = 0; index < width_ * depth_; ++index) {
    if (basin_[static_cast<std::size_t>(index)] != basin) continue;
    const Vec3 c = Centre(CellAt(index));
    const float dx = c.x - p.x;
    const float dz = c.z - p.z;
    // Squared distances order the same way and need no root. On a tie the lower index stays.
    if (dx * dx + dz * dz < best_distance) {
      best = CellAt(index);
      best_distance = dx * dx + dz * dz;
    }
  }
  return best;
}

}  // namespace bs
