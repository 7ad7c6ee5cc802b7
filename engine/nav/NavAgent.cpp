/*
 * Moves a game object along a Detour path corridor, one physics step at a time. SearchPath, the
 * re-plan timer, a new mesh version and a stray from the corridor just raise a flag; FixedUpdate
 * runs the search, so several requests between two steps cost one search. The same step then
 * checks for arrival, or asks NextPosition for a point, and passes the result to FinalizeMovement.
 * The corridor is used only while status_ is not None, and its polygon references belong to the
 * mesh version it was planned on.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>

#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr int kMaxCorners = 16;
// Pushed further than this from its corridor (knocked away, thrown), the agent plans afresh.
constexpr float kMaxStray = 1.0f;

// Height is left out so that a body whose root rides above the ground can still count as arrived.
float HorizontalDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavAgent::NavAgent() : corridor_(std::make_unique<dtPathCorridor>()) { corridor_->init(NavMesh::kMaxPathPolygons); }

NavAgent::~NavAgent() = default;

void NavAgent::SearchPath() {
    searchRequested_ = true;
    following_ = true;
    reached_ = false;
}

Vec3 NavAgent::steeringTarget() const { return corners_.empty() ? transform()->position() : corners_.front(); }

void NavAgent::Update() {
    if (!following_ || repathRate <= 0) return;
    // The timer is rearmed in RunSearch, not here, so it stays at or below zero and the request
    // stands until a physics step serves it.
    repathTimer_ -= Time::DeltaTime();
    if (repathTimer_ <= 0) searchRequested_ = true;
}

void NavAgent::FixedUpdate() {
    NavSystem& nav = NavSystem::Of(*gameObject()->world());
    // Called before version() is read, so a version change made by this call is seen in the same
    // step.
    nav.Mesh();
    // References into the old mesh mean nothing in a new one, so the path is dropped. An agent
    // still under way plans again in this step; one that has arrived stays idle.
    if (nav.version() != meshVersion_) {
        meshVersion_ = nav.version();
        status_ = PathStatus::None;
        corners_.clear();
        if (following_) searchRequested_ = true;
    }
    if (searchRequested_) RunSearch(nav);

    const Vec3 position = transform()->position();
    Vec3 next = position;
    if (status_ != PathStatus::None && !reached_) {
        // A partial path does not count as arrival: the agent waits at its end with following_
        // set, and the timer keeps trying. The test comes before isStopped, so a stopped agent
        // within range still arrives.
        if (status_ == PathStatus::Complete &&
            HorizontalDistance(position, destinationOnMesh_) <= endReachedDistance) {
            reached_ = true;
            // Cleared before the callback, so an override that calls SearchPath from
            // OnTargetReached keeps its new request.
            following_ = false;
            OnTargetReached();
        } else if (!isStopped) {
            next = NextPosition(nav.Mesh(), position, Time::DeltaTime());
        }
    }
    FinalizeMovement(next);
}

void NavAgent::FinalizeMovement(const Vec3& nextPosition) { transform()->SetPosition(nextPosition); }

void NavAgent::RunSearch(NavSystem& nav) {
    searchRequested_ = false;
    // Rearmed before the outcome is known, so a failed search is also retried after repathRate
    // seconds.
    repathTimer_ = repathRate;
    corners_.clear();
    const NavMesh& mesh = nav.Mesh();
    NavMesh::PolyPath path;
    status_ = mesh.IsBuilt() ? mesh.FindPolyPath(transform()->position(), destination, path) : PathStatus::None;
    if (status_ == PathStatus::None) return;
    const float start[3] = {path.start.x, path.start.y, path.start.z};
    const float end[3] = {path.end.x, path.end.y, path.end.z};
    // reset places the corridor's position on the first polygon; setCorridor then adds the target
    // and the full polygon list but leaves that position alone, so both are needed in this order.
    corridor_->reset(path.polys.front(), start);
    corridor_->setCorridor(end, path.polys.data(), static_cast<int>(path.polys.size()));
    destinationOnMesh_ = path.end;
}

Vec3 NavAgent::NextPosition(const NavMesh& mesh, const Vec3& position, float dt) {
    const float pos[3] = {position.x, position.y, position.z};
    // Follows the transform's real position, not the point handed out last step, because a body
    // may have been blocked or pushed meanwhile.
    corridor_->movePosition(pos, mesh.query(), &mesh.filter());
    const float* ground = corridor_->getPos();
    if (HorizontalDistance(position, {ground[0], ground[1], ground[2]}) > kMaxStray) searchRequested_ = true;

    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    const int n = corridor_->findCorners(verts, flags, refs, kMaxCorners, mesh.query(), &mesh.filter());
    corners_.clear();
    for (int i = 0; i < n; ++i) corners_.push_back({verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]});
    if (corners_.empty()) return position;

    const Vec3& corner = corners_.front();
    Vec3 toCorner{corner.x - position.x, 0, corner.z - position.z};
    const float distance = toCorner.Magnitude();
    if (distance < 1e-4f) return position;
    // Clipped at the corner so a step cannot overshoot it: 3.5 m/s over 0.02 s gives 0.07 m, or
    // less if the corner is nearer.
    const float step = std::min(maxSpeed * dt, distance);
    // Climb or descend with the ground between here and the corner, keeping the height above it.
    const float run = HorizontalDistance({ground[0], ground[1], ground[2]}, corner);
    // With the corner 4 m off and 1 m higher, a 0.07 m step rises 0.0175 m. Right at the corner
    // the slope is undefined, so the height is kept.
    const float rise = run > 1e-3f ? (corner.y - ground[1]) * step / run : 0.0f;
    return position + toCorner * (step / distance) + Vec3{0, rise, 0};
}

KNOCKABOUT_COMPONENT(NavAgent) {
    r.Field("destination", &NavAgent::destination)
        .Field("isStopped", &NavAgent::isStopped)
        .Field("maxSpeed", &NavAgent::maxSpeed)
        .Field("endReachedDistance", &NavAgent::endReachedDistance)
        .Field("repathRate", &NavAgent::repathRate)
        .ReadOnly("reachedEndOfPath", &NavAgent::reachedEndOfPath)
        .ReadOnly("hasPath", &NavAgent::hasPath);
}

}  // namespace engine
