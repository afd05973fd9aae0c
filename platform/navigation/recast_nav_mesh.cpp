// The native path finder: Recast voxelises the level's sea and its obstacles into a grid, keeps
// the open water at least an agent's radius from every shore and turns it into polygons; Detour
// finds paths over them.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace bs {
namespace {

// The flag the query filter asks for; a polygon whose flags are 0 is neither found nor crossed.
constexpr unsigned short kSailable = 1;
// Caps both the polygons and the corners of one path. A longer path is cut here and comes back as
// incomplete.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxSearchNodes = 4096;
// Detour's own limit is six corners too; dtCreateNavMeshData refuses a mesh with more.
constexpr int kVertsPerPoly = 6;
// How far around a point the nearest polygon is looked for: across, and up and down.
constexpr float kSearchAcross = 200.0f;
constexpr float kSearchUp = 20.0f;
// Obstacles rise at least this far over the sea in the grid, so that a rock awash still blocks.
constexpr float kHeadroom = 50.0f;

// Recast and Detour objects come from the libraries' own allocators, so each kind must go back
// through its matching free function instead of plain delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Answers queries on a finished mesh. Although the methods are const, a search writes to the node
// pool inside the query, so two threads must not search the same object at once.
class DetourNavMesh : public NavMesh {
 public:
  DetourNavMesh(std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh,
                std::unique_ptr<dtNavMeshQuery, QueryDeleter> query)
      : mesh_(std::move(mesh)), query_(std::move(query)) {
    filter_.setIncludeFlags(kSailable);
    filter_.setExcludeFlags(0);
  }

  // Searches for the polygons to cross, then pulls a straight line through them to get the
  // corners. False means no polygon near the start, a failed search or no corners; a goal that
  // cannot be reached still gives true, with a path that ends short of it.
  bool FindPath(Vec3 from, Vec3 to, NavPath& path) const override {
    path = {};
    float start[3];
    float goal[3];
    dtPolyRef start_ref = Nearest(from, start);
    dtPolyRef goal_ref = Nearest(to, goal);
    if (start_ref == 0) return false;
    if (goal_ref == 0) {
      // Nothing near the goal: the path stays where it starts.
      path.corners.push_back({start[0], start[1], start[2]});
      return true;
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        query_->findPath(start_ref, goal_ref, start, goal, &filter_, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // Both tests are needed: a search that stops short sets the partial flag, while a path cut off
    // by the size of polys shows only by its last polygon not being the goal's.
    path.complete = polys[count - 1] == goal_ref && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    float end[3] = {goal[0], goal[1], goal[2]};
    if (!path.complete) {
      // The goal is across water that cannot be reached: the path ends at the point of the last
      // reachable polygon nearest to it.
      query_->closestPointOnPoly(polys[count - 1], goal, end, nullptr);
    }
    float corners[kMaxPathPolys * 3];
    int corner_count = 0;
    // The corners include the start and the end point. The two null pointers decline the flags and
    // polygon references that Detour can give for each corner.
    query_->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &corner_count,
                             kMaxPathPolys);
    for (int i = 0; i < corner_count; ++i) {
      path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    }
    return !path.corners.empty();
  }

  std::optional<Vec3> NearestPoint(Vec3 p) const override {
    float nearest[3];
    if (Nearest(p, nearest) == 0) return std::nullopt;
    return Vec3{nearest[0], nearest[1], nearest[2]};
  }

 private:
  // Detour reports success with a reference of 0 when no polygon lies in the search box, so 0
  // covers both that and a failure; nearest must not be read then. The extents are half sizes, so
  // the box reaches 200 units each way across and 20 up and down.
  dtPolyRef Nearest(Vec3 p, float* nearest) const {
    const float centre[3] = {p.x, p.y, p.z};
    const float extents[3] = {kSearchAcross, kSearchUp, kSearchAcross};
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &ref, nearest))) return 0;
    return ref;
  }

  // Declared before the query so that it is destroyed after it: the query keeps a raw pointer to
  // the mesh.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
};

// Recast takes vertices as one run of floats, x, y, z in turn, while its triangle indices still
// count whole vertices.
std::vector<float> Flatten(const std::vector<Vec3>& points) {
  std::vector<float> flat;
  flat.reserve(points.size() * 3);
  for (Vec3 p : points) {
    flat.push_back(p.x);
    flat.push_back(p.y);
    flat.push_back(p.z);
  }
  return flat;
}

std::unique_ptr<NavMesh> Fail(Log& log, const std::string& why) {
  log.Error("navigation: the navigation mesh could not be baked: " + why);
  return nullptr;
}

}  // namespace

// Runs the Recast stages in their fixed order, from grid to regions, contours and polygons, then
// packs the polygons for Detour. Each stage reads the result of the one before; a stage that fails
// is logged and the result is null.
std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                                      Log& log) {
  // The grid's water lies at keel depth, so that land just under the surface blocks it too.
  const float sea = geometry.area_min.y - settings.draft;
  // Written as a negated comparison so that a NaN bound is refused as well; the same holds for the
  // cell sizes below, which later serve as divisors.
  if (!(geometry.area_max.x > geometry.area_min.x && geometry.area_max.z > geometry.area_min.z)) {
    return Fail(log, "the sea has no area");
  }
  if (!(settings.cell_size > 0.0f && settings.cell_height > 0.0f)) {
    return Fail(log, "the grid's cells have no size");
  }
  rcConfig cfg{};
  cfg.cs = settings.cell_size;
  cfg.ch = settings.cell_height;
  cfg.walkableSlopeAngle = 45.0f;
  // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
  // errs on the strict side: with cells of 0.5, a radius of 1.2 becomes 3 cells and a climb of 0.7
  // becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(40.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas count cells: an isolated region under 64 is dropped, and one under 400 is merged
  // into a neighbour where that is possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  float top = sea + kHeadroom;
  // The grid must reach over the highest obstacle, and the clearance computed further down relies
  // on this same top.
  for (Vec3 p : geometry.obstacle_vertices) top = std::fmax(top, p.y);
  cfg.bmin[0] = geometry.area_min.x;
  cfg.bmin[1] = sea - settings.agent_height;
  cfg.bmin[2] = geometry.area_min.z;
  cfg.bmax[0] = geometry.area_max.x;
  cfg.bmax[1] = top + cfg.ch;
  cfg.bmax[2] = geometry.area_max.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // False turns off Recast's own logging and timers, so failures show only in the return values.
  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return Fail(log, "no room for its grid");
  }
  // The sea first, as open water; then the obstacles, which cover the water they stand in.
  const std::vector<Vec3> sea_corners = {{geometry.area_min.x, sea, geometry.area_min.z},
                                         {geometry.area_max.x, sea, geometry.area_min.z},
                                         {geometry.area_max.x, sea, geometry.area_max.z},
                                         {geometry.area_min.x, sea, geometry.area_max.z}};
  const std::vector<float> sea_verts = Flatten(sea_corners);
  // Two triangles cover the rectangle, both wound so that their normals point up.
  const int sea_tris[6] = {0, 2, 1, 0, 3, 2};
  const unsigned char sea_areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, sea_verts.data(), 4, sea_tris, sea_areas, 2, *solid,
                            cfg.walkableClimb)) {
    return Fail(log, "the sea could not be laid on the grid");
  }
  const std::vector<float> obstacle_verts = Flatten(geometry.obstacle_vertices);
  const int obstacle_count = static_cast<int>(geometry.obstacle_triangles.size() / 3);
  if (obstacle_count > 0) {
    // Obstacles are laid down as surfaces that are not walkable, so that a flat rock top does not
    // become water of its own.
    const std::vector<unsigned char> blocked(static_cast<std::size_t>(obstacle_count),
                                             RC_NULL_AREA);
    // Where an obstacle's span merges with the water's, Recast keeps the walkable area if their
    // tops differ by no more than the climb. Raising max_climb therefore lets higher ground pass
    // as water.
    if (!rcRasterizeTriangles(&ctx, obstacle_verts.data(),
                              static_cast<int>(geometry.obstacle_vertices.size()),
                              geometry.obstacle_triangles.data(), blocked.data(), obstacle_count,
                              *solid, cfg.walkableClimb)) {
      return Fail(log, "the obstacles could not be laid on the grid");
    }
  }
  // The grid holds surfaces, not solids: water under the top of a rock would look open with the
  // rock's top far above it. Water with anything over it, however high, is no water to sail.
  const int clearance = static_cast<int>(std::ceil((top - sea) / cfg.ch)) + 2;
  // With 50 units from sea to top and cells 0.5 high, the clearance is 102 cells, more than any
  // gap between the water and a surface above it. Water with nothing over it counts as having
  // unlimited room and stays open.
  rcFilterWalkableLowHeightSpans(
      &ctx, clearance > cfg.walkableHeight ? clearance : cfg.walkableHeight, *solid);

  // Erosion comes before the regions: it takes the agent's radius off the water's edges, the outer
  // border included, so that paths can treat the agent as a point. The distance field must also
  // come first, since rcBuildRegions reads it.
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
      !rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return Fail(log, "the open water could not be divided into regions");
  }
  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  // The detail mesh takes its heights from the compact grid, so that grid must live until this
  // step is done.
  if (!contours || !polys || !detail ||
      !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
      !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *detail)) {
    return Fail(log, "the open water could not be turned into polygons");
  }
  if (polys->npolys == 0) return Fail(log, "no open water is left around the obstacles");
  for (int i = 0; i < polys->npolys; ++i) {
    // Recast leaves the flags for its caller to fill; without this loop the query filter would
    // match no polygon.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kSailable : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // World units here, not the cell counts in cfg. The polygon vertices, though, are still in
  // cells, and Detour uses bmin, cs and ch to turn them into positions.
  params.walkableHeight = settings.agent_height;
  params.walkableRadius = settings.agent_radius;
  params.walkableClimb = settings.max_climb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets nearest-polygon lookups skip most polygons instead of testing each one.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    return Fail(log, "its polygons could not be packed for the path finder");
  }
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  // Once init succeeds, the flag makes the mesh free the block itself; until then it belongs to
  // this function, hence the dtFree when it fails.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail(log, "the path finder refused its polygons");
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
    return Fail(log, "no room for the path finder's search");
  }
  // Moving the owners does not move the mesh itself, so the raw pointer the query took in init
  // stays valid.
  return std::make_unique<DetourNavMesh>(std::move(mesh), std::move(query));
}

}  // namespace bs
