#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;

// Runs the started routines at the frame loop's routine stages.
class RoutineScheduler {
public:
    enum class Stage { Update, FixedStep, EndOfFrame };

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId Start(Routine routine, Component* host);
    void Stop(RoutineId id);
    void StopAllOf(const Component* host);
    void Tick(Stage stage);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        RoutineId id;
        Routine::Handle root;
        Component* host;
        std::shared_ptr<bool> hostAlive;
        bool dead = false;
        int running = 0;  // a routine is never destroyed while its own code runs
    };

    // Resumes the innermost frame of the entry while it is ready; false once the routine ended.
    bool Advance(Entry& entry, Stage stage);
    void Kill(Entry& entry);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int tickDepth_ = 0;
};

}  // namespace engine
