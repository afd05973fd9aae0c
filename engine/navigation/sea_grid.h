#pragma once

#include <optional>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"

namespace bs {

// The level's sea as square cells seen from above: a cell is open water when a ship's centre may
// stand in it, so land that reaches above keel depth, grown by a ship's radius, and the water
// within that radius of the sea's edge are closed. Open cells joined side by side form basins
// (a ship cuts no corner of land); no ship sails from one basin to another.
class SeaGrid {
 public:
  struct Cell {
    int x = 0;
    int z = 0;
  };

  SeaGrid(const NavGeometry& geometry, const NavBuildSettings& settings);

  int width() const { return width_; }
  int depth() const { return depth_; }
  float cell_size() const { return cell_; }
  float sea_height() const { return sea_height_; }
  int Index(Cell c) const { return c.z * width_ + c.x; }
  Cell CellAt(int index) const { return {index % width_, index / width_}; }
  bool Inside(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < width_ && c.z < depth_; }
  bool IsOpen(Cell c) const { return Inside(c) && open_[static_cast<std::size_t>(Index(c))]; }
  // The basin of an open cell (0 for a closed one).
  int Basin(Cell c) const { return IsOpen(c) ? basin_[static_cast<std::size_t>(Index(c))] : 0; }
  int open_cells() const { return open_count_; }

  Cell CellOf(Vec3 p) const;
  // The middle of a cell on the sea's surface.
  Vec3 Centre(Cell c) const;
  // Whether a ship's centre sailing straight from a to b stays in open water.
  bool LineIsOpen(Vec3 a, Vec3 b) const;
  // The open cell nearest to p, counting only those within the given distance.
  std::optional<Cell> NearestOpen(Vec3 p, float within) const;
  // The open cell of the given basin nearest to p.
  std::optional<Cell> NearestInBasin(Vec3 p, int basin) const;

 private:
  void CloseLand(const NavGeometry& geometry, float keel);
  void CloseAroundLand(float radius);
  void CloseSeaEdge(float radius);
  void NumberBasins();

  float cell_;
  float min_x_;
  float min_z_;
  float sea_height_;
  int width_;
  int depth_;
  std::vector<bool> open_;
  std::vector<int> basin_;
  int open_count_ = 0;
};

}  // namespace bs
