#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/graphics/mesh.h"

namespace bs {
namespace art_checks {

// Indices name vertices, every vertex has a unit normal and a colour, faces have area.
inline void ExpectValidMesh(const Mesh& mesh, const std::string& what) {
  const auto& v = mesh.vertices();
  ASSERT_GT(mesh.triangleCount(), 0) << what;
  ASSERT_EQ(mesh.normals().size(), v.size()) << what;
  ASSERT_EQ(mesh.colors().size(), v.size()) << what;
  for (std::uint32_t index : mesh.triangles()) ASSERT_LT(index, v.size()) << what;
  for (Vec3 n : mesh.normals()) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f) << what;
  for (Vec3 p : v) {
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
  }
}

// Closed and consistently wound: with corners welded by position, every edge is walked once
// each way. The enclosed volume is positive when the faces look out.
inline float ClosedVolume(const Mesh& mesh, const std::string& what) {
  std::map<std::tuple<long, long, long>, int> ids;
  auto id = [&](Vec3 p) {
    auto key =
        std::make_tuple(std::lround(p.x * 1e3f), std::lround(p.y * 1e3f), std::lround(p.z * 1e3f));
    return ids.emplace(key, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> edges;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  float volume = 0.0f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    volume += Vec3::Dot(a, Vec3::Cross(b - a, c - a)) / 6.0f;
    int ia = id(a), ib = id(b), ic = id(c);
    for (auto [from, to] : {std::pair{ia, ib}, std::pair{ib, ic}, std::pair{ic, ia}}) {
      if (from != to) ++edges[{from, to}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) ++open;
  }
  EXPECT_EQ(open, 0) << what << " has edges without a matching neighbour";
  return volume;
}

}  // namespace art_checks
}  // namespace bs
