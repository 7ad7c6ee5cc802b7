#include "engine/bt/TaskRegistry.h"
#include "engine/scene/Time.h"
#include "game/ai/AIPathComponent.h"
#include "game/ai/CustomTasks.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/arena/SceneConfigBase.h"

namespace knockabout {
namespace {

using engine::TaskSettings;
using engine::TaskStatus;

constexpr float kPointStop = 0.5f;      // m: targets, safe points, wandering
constexpr float kDropPointStop = 8.0f;  // m: close enough to a throw point to throw
constexpr float kPointSearchRange = 100.0f;

}  // namespace

// A movement task that sets a new destination whenever its search timer runs out.
class SearchingMoveTask : public CustomActionBase {
public:
    bool needPathSearch = false;  // plan a path over the navigation mesh instead of going straight
    float SearchInterval = 1;     // s between new destinations

    void Configure(TaskSettings& settings) override {
        settings.Read("needPathSearch", needPathSearch);
        settings.Read("SearchInterval", SearchInterval);
    }

protected:
    // Counts the timer down; true (and the timer restarted) once it has run out.
    bool SearchDue() {
        _timer -= engine::Time::DeltaTime();
        if (_timer > 0) return false;
        _timer = SearchInterval;
        return true;
    }

    void StopMoving() {
        if (Ctrl->PathFollower) Ctrl->PathFollower->Stop();
    }

private:
    float _timer = 0;
};

class MoveToTarget : public SearchingMoveTask {
protected:
    TaskStatus Act() override {
        PlayerCtrl* target = Ctrl->Target();
        if (!Ctrl->IsSafe || !target || Ctrl->State == PlayerState::SwimBalance || Ctrl->State == PlayerState::HitFly) {
            StopMoving();
            return TaskStatus::Failure;
        }
        Ctrl->AnimatorComp->Punch(false);
        Ctrl->AnimatorComp->Catch(false);
        if (!SearchDue()) return TaskStatus::Running;
        SceneConfigBase* config = MapConfig();
        if (!config || !Ctrl->PathFollower) return TaskStatus::Failure;
        Ctrl->PathFollower->SetDestination(needPathSearch, config->GetNearestPoint(target->Trans->position(), needPathSearch),
                                           kPointStop, nullptr);
        return TaskStatus::Success;
    }
};

class MoveAroundSelf : public SearchingMoveTask {
protected:
    TaskStatus Act() override {
        if (!Ctrl->IsSafe || Ctrl->State == PlayerState::SwimBalance) return TaskStatus::Failure;
        if (!SearchDue()) return TaskStatus::Running;
        SceneConfigBase* config = MapConfig();
        if (!config || !Ctrl->PathFollower) return TaskStatus::Failure;
        Ctrl->PathFollower->SetDestination(needPathSearch, config->GetRandomPoint(Ctrl->Trans->position(), needPathSearch),
                                           kPointStop, nullptr);
        return TaskStatus::Success;
    }
};

class Behaviour_MoveToSafePoint : public SearchingMoveTask {
protected:
    TaskStatus Act() override {
        if (Ctrl->IsSafe || Ctrl->State == PlayerState::SwimBalance) return TaskStatus::Failure;
        if (!SearchDue()) return TaskStatus::Running;
        SceneConfigBase* config = MapConfig();
        if (!config || !Ctrl->PathFollower) return TaskStatus::Failure;
        engine::Ref<PlayerCtrl> ctrl = Ctrl;
        Ctrl->PathFollower->SetDestination(needPathSearch, config->GetSafePoint(Ctrl->Trans->position()), kPointStop, [ctrl] {
            if (ctrl) ctrl->IsSafe = true;
        });
        return TaskStatus::Success;
    }
};

// A task that runs until its arrival callback or its own check ends it.
class ArrivingMoveTask : public CustomActionBase {
public:
    bool needPathSearch = false;  // plan a path over the navigation mesh instead of going straight

    void Configure(TaskSettings& settings) override { settings.Read("needPathSearch", needPathSearch); }

protected:
    TaskStatus Act() override {
        if (_status == TaskStatus::Running && Done()) Finish();
        return _status;
    }
    virtual bool Done() = 0;
    virtual void Finish() {
        _status = TaskStatus::Success;
        if (Ctrl && Ctrl->PathFollower) Ctrl->PathFollower->Stop();
    }
    // Heads for `point` with the task's end distance; arrival ends the task.
    void Head(Vec3 point, float stopDis) {
        if (!Ctrl->PathFollower) return;
        Ctrl->PathFollower->SetDestination(needPathSearch, point, stopDis, [this] { Finish(); });
    }

    TaskStatus _status = TaskStatus::Inactive;
};

// Carries a caught fighter to the throw point nearest to it.
class Behaviour_MoveToDropPoint : public ArrivingMoveTask {
public:
    void OnStart() override {
        _status = TaskStatus::Running;
        SceneConfigBase* config = MapConfig();
        if (!Ctrl || !config) return;
        Vec3 point = config->GetDropPoint(Ctrl->Trans->position(), kPointSearchRange);
        point.y = Ctrl->Trans->position().y;
        Head(config->GetClosestPoint(point), kDropPointStop);
    }

protected:
    bool Done() override { return Ctrl->State != PlayerState::Catching; }
};

// Swims to the nearest climb point; plans again when the arena changes.
class Behaviour_MoveToClimbPoint : public ArrivingMoveTask {
public:
    ~Behaviour_MoveToClimbPoint() override {
        if (PlayerCtrl* ctrl = _listening.Get())
            ctrl->Notify().release(FighterEvent::Replan, Callback<>(this, &Behaviour_MoveToClimbPoint::Replan));
    }

    void OnAwake() override {
        ArrivingMoveTask::OnAwake();
        if (!Ctrl) return;
        Ctrl->Notify().add(FighterEvent::Replan, Callback<>(this, &Behaviour_MoveToClimbPoint::Replan));
        _listening = Ctrl;
    }

    void OnStart() override {
        _status = TaskStatus::Running;
        if (Ctrl && !_hasDestination) Plan();
    }

protected:
    bool Done() override { return !PlayerStateCheck::IsInWater(*Ctrl); }
    void Finish() override {
        _hasDestination = false;
        ArrivingMoveTask::Finish();
    }

private:
    // Only a swim under way changes course; an idle task would send a fighter on land to the water's edge.
    void Replan() {
        if (running()) Plan();
    }
    void Plan() {
        SceneConfigBase* config = MapConfig();
        if (!config) return;
        Vec3 point = config->GetClimbPoints(Ctrl->Trans->position(), kPointSearchRange, needPathSearch);
        _hasDestination = point != Vec3::Zero();
        if (!_hasDestination) return;
        point.y = Ctrl->Trans->position().y;
        Head(point, 0);
    }

    engine::Ref<PlayerCtrl> _listening;
    bool _hasDestination = false;
};

KNOCKABOUT_TASK(MoveToTarget);
KNOCKABOUT_TASK(MoveAroundSelf);
KNOCKABOUT_TASK(Behaviour_MoveToSafePoint);
KNOCKABOUT_TASK(Behaviour_MoveToDropPoint);
KNOCKABOUT_TASK(Behaviour_MoveToClimbPoint);

}  // namespace knockabout
