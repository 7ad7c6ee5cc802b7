/*
 * Turns gathered triangles into a single-tile Detour mesh and answers nearest-point and path
 * queries on it. Build runs the Recast stages in a fixed order, from voxels through regions and
 * contours to polygons, and hands the result to Detour. Queries start in Nearest, which snaps a
 * point to a polygon; FindPolyPath joins two such polygons with a corridor, and FindPath pulls
 * that corridor tight into corners. The object owns the raw mesh_ and query_ pointers, and a
 * non-null query_ is the sign that a mesh can be used.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// FindPolyPath lets Detour write straight into a vector of NavPolyRef, so both types must be
// identical; a Detour built with 64-bit references stops here.
static_assert(std::is_same_v<dtPolyRef, NavPolyRef>, "Detour was built with another polygon reference size");

// Ties Build to the filter: Build sets this bit on walkable polygons, and filter_ accepts polygons
// that carry it.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = NavMesh::kMaxPathPolygons;
// Upper bound on the nodes a path search may open. When they run out, Detour returns the best
// route found so far, which FindPolyPath reports as partial.
constexpr int kMaxSearchNodes = 4096;
// A grid larger than this is a settings mistake (a huge floor at a tiny cell size), not an arena.
constexpr long long kMaxGridCells = 2048LL * 2048LL;

// Passes on Recast's errors and drops its warnings and progress messages.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("Navigation mesh build: ", std::string(msg, len));
    }
};

// Recast objects come from Recast's own allocators and need the matching free functions. Holding
// them in RecastPtr lets Build return early from any stage without leaking the earlier results.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastFree>;

// Triangles are read from both sides (the physics collides with both faces of a mesh), so a
// walkable triangle counts by the steepness of its face, whichever way it is wound.
std::vector<unsigned char> MarkWalkable(const NavGeometry& g, float maxSlopeDegrees) {
    // The cosine of the slope limit is the smallest vertical part a unit normal may have. At a 45
    // degree limit that is about 0.707, so a 30 degree ramp (0.866) passes and a 60 degree one
    // (0.5) does not.
    const float minUp = std::cos(maxSlopeDegrees * 3.14159265f / 180.0f);
    const std::vector<float>& v = g.vertexData();
    const std::vector<int>& t = g.triangleData();
    std::vector<unsigned char> areas(g.TriangleCount(), RC_NULL_AREA);
    for (int i = 0; i < g.TriangleCount(); ++i) {
        if (!g.walkable()[i]) continue;
        const float* a = &v[t[i * 3] * 3];
        const float* b = &v[t[i * 3 + 1] * 3];
        const float* c = &v[t[i * 3 + 2] * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // The length test keeps a triangle of no area from dividing by zero; it stays unwalkable.
        // fabs makes the winding irrelevant.
        if (len > 1e-12f && std::fabs(n[1]) / len >= minUp) areas[i] = RC_WALKABLE_AREA;
    }
    return areas;
}

// Fills each box's inside with solid, unwalkable voxels; the box's top face, rasterised with the
// triangles, stays the top of the column and keeps its walkability.
void FillSolids(rcContext& ctx, rcHeightfield& hf, const std::vector<NavGeometry::Solid>& solids, int mergeThreshold) {
    for (const NavGeometry::Solid& box : solids) {
        const Quat toLocal = Quat::Inverse(box.rotation);
        // World up seen from the box. Rotation keeps lengths, so a distance along this direction
        // is still a height in metres.
        const Vec3 up = toLocal * Vec3::Up();
        // The world bounds of the turned box limit which cells are visited; the exact test per
        // cell follows below.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner = box.center + box.rotation * Vec3{i & 1 ? box.halfExtents.x : -box.halfExtents.x,
                                                                  i & 2 ? box.halfExtents.y : -box.halfExtents.y,
                                                                  i & 4 ? box.halfExtents.z : -box.halfExtents.z};
            lo = Vec3::Min(lo, corner);
            hi = Vec3::Max(hi, corner);
        }
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Where the vertical line through the cell centre enters and leaves the box.
                const Vec3 column{hf.bmin[0] + (x + 0.5f) * hf.cs, 0, hf.bmin[2] + (z + 0.5f) * hf.cs};
                // The line starts at world height 0, so enter and leave come out as world heights.
                const Vec3 origin = toLocal * (column - box.center);
                float enter = -1e30f, leave = 1e30f;
                bool inside = true;
                for (int axis = 0; axis < 3 && inside; ++axis) {
                    const float o = origin[axis], d = up[axis], h = box.halfExtents[axis];
                    // The line runs parallel to this pair of faces and never crosses them, so it
                    // is inside for its whole length or not at all. Skipping the division avoids a
                    // near-zero divisor.
                    if (std::fabs(d) < 1e-6f) {
                        inside = std::fabs(o) <= h;
                        continue;
                    }
                    // An upright box centred at height 2 with half height 0.5 has o = -2 and d =
                    // 1, giving 1.5 and 2.5. The swap handles a box whose axis points down.
                    float t0 = (-h - o) / d, t1 = (h - o) / d;
                    if (t0 > t1) std::swap(t0, t1);
                    enter = std::max(enter, t0);
                    leave = std::min(leave, t1);
                    inside = enter < leave;
                }
                if (!inside) continue;
                // Rounded outwards to whole voxels: with 0.25 m cells from a base of 0, heights
                // 1.5 to 2.5 fill voxels 6 to 10. The clamps keep the span at least one voxel tall
                // and within Recast's height range.
                const int smin = std::clamp(static_cast<int>(std::floor((enter - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
                const int smax = std::clamp(static_cast<int>(std::ceil((leave - hf.bmin[1]) / hf.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
                // Recast merges overlapping spans and, where their tops are within mergeThreshold
                // voxels, keeps the larger area id. The walkable top therefore outlasts the null
                // area added here.
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                          mergeThreshold);
            }
        }
    }
}

// Ranks candidate polygons by horizontal distance and then by height, where Detour's own
// nearest-polygon search uses one combined distance. Detour may deliver polygons in several
// batches, so the best so far is kept in members between calls to process.
class NearestPolyCollector : public dtPolyQuery {
public:
    NearestPolyCollector(const dtNavMeshQuery& query, const float* pos, float minY, float maxY)
        : query_(query), minY_(minY), maxY_(maxY) {
        dtVcopy(pos_, pos);
    }

    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], pos_, closest, &over))) continue;
            // The box query works on polygon bounds, so a sloping polygon can overlap the box
            // while its closest point lies above or below it.
            if (closest[1] < minY_ || closest[1] > maxY_) continue;
            const float dh = dtVdist2D(pos_, closest);
            const float dy = std::fabs(closest[1] - pos_[1]);
            // Horizontal distance first: a crate top beside the point loses to the floor under it.
            constexpr float kSameSpot = 1e-3f;
            // Distances within kSameSpot count as equal and height decides: of two floors under
            // the point, 0.2 m and 3 m away, the first wins. Without the tolerance, rounding noise
            // could pick the wrong storey.
            if (dh < bestH_ - kSameSpot || (dh <= bestH_ + kSameSpot && dy < bestDy_)) {
                bestH_ = dh;
                bestDy_ = dy;
                best_ = refs[i];
                dtVcopy(point_, closest);
            }
        }
    }

    dtPolyRef best() const { return best_; }
    const float* point() const { return point_; }

private:
    const dtNavMeshQuery& query_;
    float pos_[3];
    float minY_, maxY_;
    float bestH_ = std::numeric_limits<float>::max();
    float bestDy_ = std::numeric_limits<float>::max();
    // 0 is Detour's null reference, so it also means that nothing was found.
    dtPolyRef best_ = 0;
    float point_[3] = {0, 0, 0};
};

}  // namespace

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) { filter_->setIncludeFlags(kWalkFlag); }

NavMesh::~NavMesh() { Free(); }

// The query points into the mesh, so it goes first. Detour's free functions accept null, and the
// pointers are reset, so this works on an object that was never built and can be repeated.
void NavMesh::Free() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    polygonCount_ = 0;
}

void NavMesh::Clear() { Free(); }

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& s) {
    // Done before any check, so each failure below leaves no mesh behind. References and corridors
    // taken from the old mesh are invalid from here on.
    Free();
    // Kept after the build because Nearest takes its search box from these settings.
    settings_ = s;
    if (geometry.empty()) return false;
    if (s.cellSize <= 0 || s.cellHeight <= 0) {
        Log::Error("Navigation mesh build: cell size and cell height must be above 0");
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts in voxels. Height and radius round up and climb rounds down, so the voxel
    // agent is no smaller and climbs no higher than asked: with 0.2 m cell height, a height of 1.9
    // becomes 10 voxels and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Square metres become a number of cells: 2 square metres at a 0.5 m cell size is 8 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;

    const float* verts = geometry.vertexData().data();
    const int nverts = geometry.VertexCount();
    const int ntris = geometry.TriangleCount();
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, as the product of two large ints could overflow. The limit is on
    // the total, so a long, thin 8192 x 512 grid still passes.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        Log::Error("Navigation mesh build: a ", cfg.width, " x ", cfg.height,
                   " cell grid is too large; raise the cell size");
        return false;
    }

    BuildContext ctx;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const std::vector<unsigned char> areas = MarkWalkable(geometry, s.agentMaxSlope);
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangleData().data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return false;
    // Runs after rasterising, so the merge finds the walkable box tops, and before the filters,
    // which judge ledges and headroom from the finished columns.
    FillSolids(ctx, *solid, geometry.solids(), cfg.walkableClimb);
    // This filter can only make spans walkable, such as a low step on walkable ground; the next
    // two only take walkability away. Run later, it could bring back spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // The compact heightfield holds all that the later stages need, so the voxels are released
    // early to lower peak memory.
    solid.reset();
    // Pulls walkable ground back from walls and ledges by the agent's radius, which lets path
    // searches treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // rcBuildRegions reads this distance field, so it must exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return false;
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return false;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    // Reached when nothing is walkable, or when the erosion has eaten every strip of ground.
    if (poly->npolys == 0) return false;
    // Recast leaves the flags to the caller. Without this step the filter would reject each
    // polygon and no query would find anything.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, so they come from the settings and not from the
    // voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation mesh build: Detour refused the polygon mesh (", poly->npolys, " polygons)");
        return false;
    }
    mesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the loaded mesh the owner of data, so nothing else here frees it
    // after success.
    if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (mesh_) dtFreeNavMesh(mesh_);
        else dtFree(data);
        mesh_ = nullptr;
        Log::Error("Navigation mesh build: Detour could not load the mesh");
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxSearchNodes))) {
        // Also drops the mesh just loaded, so mesh_ is not left set without a query.
        Free();
        Log::Error("Navigation mesh build: Detour could not make a query");
        return false;
    }
    polygonCount_ = poly->npolys;
    return true;
}

bool NavMesh::Nearest(const Vec3& point, NavPolyRef& ref, Vec3& snapped) const {
    ref = 0;
    if (!query_) return false;
    const float pos[3] = {point.x, point.y, point.z};
    // Detour takes a centre and half extents, while the reach up and down may differ. With
    // searchUp 1 and searchDown 3 the centre sits 1 m below the point with half height 2, covering
    // 3 m down to 1 m up.
    const float center[3] = {point.x, point.y + (settings_.searchUp - settings_.searchDown) * 0.5f, point.z};
    const float half[3] = {settings_.searchHorizontal, (settings_.searchUp + settings_.searchDown) * 0.5f,
                           settings_.searchHorizontal};
    NearestPolyCollector collector(*query_, pos, point.y - settings_.searchDown, point.y + settings_.searchUp);
    if (dtStatusFailed(query_->queryPolygons(center, half, filter_.get(), &collector)) || !collector.best())
        return false;
    ref = collector.best();
    snapped = {collector.point()[0], collector.point()[1], collector.point()[2]};
    return true;
}

std::optional<Vec3> NavMesh::NearestPoint(const Vec3& point) const {
    NavPolyRef ref;
    Vec3 snapped;
    if (!Nearest(point, ref, snapped)) return std::nullopt;
    return snapped;
}

PathStatus NavMesh::FindPolyPath(const Vec3& start, const Vec3& end, PolyPath& path) const {
    path.polys.clear();
    NavPolyRef startRef, endRef;
    if (!Nearest(start, startRef, path.start) || !Nearest(end, endRef, path.end)) return PathStatus::None;
    // Sized to the maximum so Detour can write into it, then cut to the count returned.
    path.polys.resize(kMaxPathPolys);
    int count = 0;
    const float a[3] = {path.start.x, path.start.y, path.start.z};
    float b[3] = {path.end.x, path.end.y, path.end.z};
    if (dtStatusFailed(query_->findPath(startRef, endRef, a, b, filter_.get(), path.polys.data(), &count, kMaxPathPolys)) ||
        count == 0) {
        path.polys.clear();
        return PathStatus::None;
    }
    path.polys.resize(count);
    // Detour also reports success when it cannot reach the goal or the corridor fills up; the list
    // then ends on another polygon, so the last reference tells the cases apart.
    if (path.polys.back() == endRef) return PathStatus::Complete;
    // Moves the end onto the last polygon reached, so callers aim at a point the corridor really
    // contains.
    query_->closestPointOnPoly(path.polys.back(), b, b, nullptr);
    path.end = {b[0], b[1], b[2]};
    return PathStatus::Partial;
}

PathStatus NavMesh::FindPath(const Vec3& start, const Vec3& end, std::vector<Vec3>& corners) const {
    corners.clear();
    PolyPath path;
    const PathStatus status = FindPolyPath(start, end, path);
    if (status == PathStatus::None) return status;
    const float a[3] = {path.start.x, path.start.y, path.start.z};
    const float b[3] = {path.end.x, path.end.y, path.end.z};
    std::vector<float> straight(kMaxPathPolys * 3);
    int n = 0;
    // The two null arguments are the per-corner flags and polygon references, which are not
    // needed. corners is filled only after success, so a failure returns it empty.
    if (dtStatusFailed(query_->findStraightPath(a, b, path.polys.data(), static_cast<int>(path.polys.size()),
                                                straight.data(), nullptr, nullptr, &n, kMaxPathPolys)))
        return PathStatus::None;
    for (int i = 0; i < n; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return status;
}

}  // namespace engine
