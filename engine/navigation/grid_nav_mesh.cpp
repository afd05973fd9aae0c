#include "engine/navigation/grid_nav_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/navigation/sea_grid.h"

namespace bs {
namespace {

// How far from a point the nearest open water is looked for.
constexpr float kSearchAcross = 200.0f;
// A grid larger than this many cells is a mistake in the level, not a sea to bake.
constexpr double kMaxCells = 4.0 * 1024.0 * 1024.0;
constexpr float kDiagonal = 1.41421356f;
// Of two cells as cheap to reach the goal through, the search goes on from the one nearer the
// goal: on open water that keeps it from widening over every way of the same length.
constexpr float kTieBreak = 1.001f;
// Ships that chase ask for a way again every frame, mostly between the same two cells as a
// moment ago: this many of the latest ways are kept for them.
constexpr std::size_t kRememberedWays = 16;

using Cell = SeaGrid::Cell;

// A point in open water and the cell it lies in.
struct Place {
  Vec3 point;
  Cell cell;
};

class GridNavMesh : public NavMesh {
 public:
  explicit GridNavMesh(SeaGrid grid)
      : grid_(std::move(grid)), cost_(Cells()), came_from_(Cells()), search_of_(Cells(), 0) {}

  bool FindPath(Vec3 from, Vec3 to, NavPath& path) const override {
    path = {};
    const std::optional<Place> start = Locate(from);
    if (!start) return false;
    path.corners.push_back(start->point);
    std::optional<Place> goal = Locate(to);
    // Nothing near the goal: the path stays where it starts.
    if (!goal) return true;
    const int basin = grid_.Basin(start->cell);
    path.complete = grid_.Basin(goal->cell) == basin;
    if (!path.complete) {
      // The goal is across water that cannot be reached: the path ends at the reachable water
      // nearest to it.
      const Cell nearest = NearestInBasin(goal->cell, basin);
      goal = Place{grid_.Centre(nearest), nearest};
    }
    if (!grid_.LineIsOpen(start->point, goal->point)) {
      PullStraight(start->point, WayBetween(start->cell, goal->cell), goal->point, path.corners);
    }
    path.corners.push_back(goal->point);
    return true;
  }

  std::optional<Vec3> NearestPoint(Vec3 p) const override {
    const std::optional<Place> place = Locate(p);
    if (!place) return std::nullopt;
    return place->point;
  }

 private:
  std::size_t Cells() const {
    return static_cast<std::size_t>(grid_.width()) * static_cast<std::size_t>(grid_.depth());
  }

  // p on the sea's surface when it lies in open water, or else the middle of the open cell
  // nearest to it.
  std::optional<Place> Locate(Vec3 p) const {
    const Cell cell = grid_.CellOf(p);
    if (grid_.IsOpen(cell)) return Place{{p.x, grid_.sea_height(), p.z}, cell};
    const std::optional<Cell> nearest = grid_.NearestOpen(p, kSearchAcross);
    if (!nearest) return std::nullopt;
    return Place{grid_.Centre(*nearest), *nearest};
  }

  // The water of the basin nearest to a cell of another; the last answer is kept, as every
  // ship that chases one player asks the same.
  Cell NearestInBasin(Cell cell, int basin) const {
    const int index = grid_.Index(cell);
    if (nearest_.cell != index || nearest_.basin != basin) {
      nearest_ = {index, basin, *grid_.NearestInBasin(grid_.Centre(cell), basin)};
    }
    return nearest_.nearest;
  }

  // The cells of the way between two cells of one basin: a way kept from a moment ago, or one
  // found anew and kept in place of the oldest.
  const std::vector<int>& WayBetween(Cell from, Cell to) const {
    const int first = grid_.Index(from);
    const int last = grid_.Index(to);
    for (const Way& way : ways_) {
      if (way.from == first && way.to == last && !way.cells.empty()) return way.cells;
    }
    Way& slot = ways_[next_way_];
    next_way_ = (next_way_ + 1) % ways_.size();
    slot = Way{first, last, CheapestWay(from, to)};
    return slot.cells;
  }

  // The cells of the cheapest way between two cells of one basin, the first and the last
  // included: A* over the eight neighbours, cutting no corner of land.
  std::vector<int> CheapestWay(Cell from, Cell to) const {
    if (++search_ == 0) {
      std::fill(search_of_.begin(), search_of_.end(), 0u);
      search_ = 1;
    }
    const auto octile = [to](Cell c) {
      const float dx = static_cast<float>(std::abs(c.x - to.x));
      const float dz = static_cast<float>(std::abs(c.z - to.z));
      return std::max(dx, dz) + (kDiagonal - 1.0f) * std::min(dx, dz);
    };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int start = grid_.Index(from);
    const int goal = grid_.Index(to);
    Reach(start, 0.0f, start);
    open.push({octile(from) * kTieBreak, start});
    while (!open.empty()) {
      const auto [estimate, index] = open.top();
      open.pop();
      if (index == goal) break;
      const Cell c = grid_.CellAt(index);
      const float cost = cost_[static_cast<std::size_t>(index)];
      // A stale entry: the cell was reached more cheaply since.
      if (estimate > cost + octile(c) * kTieBreak + 1e-3f) continue;
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Cell n{c.x + dx, c.z + dz};
          if ((dx == 0 && dz == 0) || !grid_.IsOpen(n)) continue;
          const bool diagonal = dx != 0 && dz != 0;
          if (diagonal && (!grid_.IsOpen({c.x + dx, c.z}) || !grid_.IsOpen({c.x, c.z + dz}))) {
            continue;
          }
          const int next = grid_.Index(n);
          const float next_cost = cost + (diagonal ? kDiagonal : 1.0f);
          if (Reached(next) && cost_[static_cast<std::size_t>(next)] <= next_cost) continue;
          Reach(next, next_cost, index);
          open.push({next_cost + octile(n) * kTieBreak, next});
        }
      }
    }
    std::vector<int> way;
    for (int index = goal; index != start; index = came_from_[static_cast<std::size_t>(index)]) {
      way.push_back(index);
    }
    way.push_back(start);
    std::reverse(way.begin(), way.end());
    return way;
  }

  bool Reached(int index) const { return search_of_[static_cast<std::size_t>(index)] == search_; }

  void Reach(int index, float cost, int from) const {
    const auto i = static_cast<std::size_t>(index);
    search_of_[i] = search_;
    cost_[i] = cost;
    came_from_[i] = from;
  }

  // Adds the corners of the way from start to end where it must bend: from each corner the way
  // goes straight to the farthest of its cells still in sight over open water.
  void PullStraight(Vec3 start, const std::vector<int>& way, Vec3 end,
                    std::vector<Vec3>& corners) const {
    const auto point = [&](std::size_t i) {
      return i + 1 == way.size() ? end : grid_.Centre(grid_.CellAt(way[i]));
    };
    Vec3 corner = start;
    for (std::size_t i = 1; i + 1 < way.size(); ++i) {
      if (grid_.LineIsOpen(corner, point(i + 1))) continue;
      corner = point(i);
      corners.push_back(corner);
    }
  }

  struct Way {
    int from = -1;
    int to = -1;
    std::vector<int> cells;
  };

  struct NearestWater {
    int cell = -1;
    int basin = 0;
    Cell nearest;
  };

  SeaGrid grid_;
  mutable NearestWater nearest_;
  mutable std::array<Way, kRememberedWays> ways_;
  mutable std::size_t next_way_ = 0;
  // What each search has found so far, per cell; a cell's entries count only when it was
  // reached by the latest search, so that no search clears the grid.
  mutable std::vector<float> cost_;
  mutable std::vector<int> came_from_;
  mutable std::vector<unsigned> search_of_;
  mutable unsigned search_ = 0;
};

std::unique_ptr<NavMesh> Fail(Log& log, const std::string& why) {
  log.Error("navigation: the navigation mesh could not be baked: " + why);
  return nullptr;
}

}  // namespace

std::unique_ptr<NavMesh> BuildGridNavMesh(const NavGeometry& geometry,
                                          const NavBuildSettings& settings, Log& log) {
  const float across = geometry.area_max.x - geometry.area_min.x;
  const float along = geometry.area_max.z - geometry.area_min.z;
  if (!(across > 0.0f && along > 0.0f)) return Fail(log, "the sea has no area");
  if (!(settings.cell_size > 0.0f)) return Fail(log, "the grid's cells have no size");
  if (static_cast<double>(across / settings.cell_size) *
          static_cast<double>(along / settings.cell_size) >
      kMaxCells) {
    return Fail(log, "the sea has too many cells for its grid");
  }
  SeaGrid grid(geometry, settings);
  if (grid.open_cells() == 0) return Fail(log, "no open water is left around the obstacles");
  return std::make_unique<GridNavMesh>(std::move(grid));
}

}  // namespace bs
