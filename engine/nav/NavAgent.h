#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

class dtPathCorridor;

namespace engine {

class NavSystem;

// Follows paths over the scene's navigation mesh. Every physics step it works out where it should
// be next and hands that point to FinalizeMovement, which moves the transform unless a subclass
// moves the body its own way. The agent plans on the mesh but keeps its own height above it, so a
// body's root may ride about a metre over the ground.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    // Where to go; used by the next search.
    Vec3 destination;
    // A stopped agent hands its own position (stands) but keeps its path.
    bool isStopped = false;
    float maxSpeed = 3.5f;             // m/s along the path
    float endReachedDistance = 0.2f;   // m, horizontal distance to the path's end that counts as arrived
    float repathRate = 0.5f;           // s between re-plans while following a path; 0: only on request

    // Plans a path from the current position to `destination` at the next physics step, and
    // arms the arrival notification again.
    void SearchPath();
    bool pathPending() const { return searchRequested_; }
    bool hasPath() const { return status_ != PathStatus::None; }
    PathStatus pathStatus() const { return status_; }
    // Arrived within endReachedDistance of the end of a complete path, since the last search.
    bool reachedEndOfPath() const { return reached_; }
    // The next corner to head for; the agent's own position when there is none.
    Vec3 steeringTarget() const;
    // The remaining corners of the path, the next one first.
    const std::vector<Vec3>& corners() const { return corners_; }

    // The agent's own per-frame work: the re-plan timer. Subclasses that override call it.
    void Update() override;
    // The agent's own per-step work: runs a requested search, moves along the path, then calls
    // OnTargetReached (once per search) and FinalizeMovement. Subclasses that override call it.
    void FixedUpdate() override;

protected:
    // Where the agent should be after this step. The default moves the transform there.
    virtual void FinalizeMovement(const Vec3& nextPosition);
    virtual void OnTargetReached() {}

private:
    void RunSearch(NavSystem& nav);
    Vec3 NextPosition(const NavMesh& mesh, const Vec3& position, float dt);

    std::unique_ptr<dtPathCorridor> corridor_;
    std::vector<Vec3> corners_;
    Vec3 destinationOnMesh_;
    PathStatus status_ = PathStatus::None;
    std::uint64_t meshVersion_ = 0;
    float repathTimer_ = 0;
    bool searchRequested_ = false;
    bool following_ = false;  // a search was asked for since the last arrival
    bool reached_ = false;
};

}  // namespace engine
