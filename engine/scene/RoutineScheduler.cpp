/*
 * Drives coroutines in steps from the frame loop. Start takes ownership of a coroutine handle and
 * runs it to its first wait, and Tick later resumes whatever is ready for the given stage. Both go
 * through Advance, which reports whether the routine still lives, and Kill ends those that don't.
 * Ended entries are only marked dead while a pass is under way; Sweep removes them once tickDepth_
 * is back at zero.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

using Kind = Routine::WaitKind;
using Stage = RoutineScheduler::Stage;

bool Ready(const Routine::Wait& w, Stage stage) {
    switch (w.kind) {
        case Kind::None: return true;
        case Kind::Child: return w.child.done();
        case Kind::FixedStep: return stage == Stage::FixedStep;
        case Kind::EndOfFrame: return stage == Stage::EndOfFrame;
        // With w.frame at 7, the wait ends at the first Update tick where FrameCount() is 8 or
        // more.
        case Kind::NextFrame: return stage == Stage::Update && Time::FrameCount() > w.frame;
        case Kind::Seconds: return stage == Stage::Update && Time::TimeSinceStart() >= w.until;
        case Kind::Realtime: return stage == Stage::Update && Time::RealtimeSinceStart() >= w.until;
        case Kind::Condition: return stage == Stage::Update && w.condition();
    }
    return false;
}

std::string HostName(const Component* host) {
    return host && host->gameObject() ? host->gameObject()->name : std::string("(none)");
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Routine routine, Component* host) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Entries are held by pointer, so an Entry& in use by Tick or Advance stays valid when a
    // routine starts another one and the vector grows.
    entries_.push_back(std::make_unique<Entry>(Entry{RoutineId{nextId_++}, h, host, host ? host->AliveToken() : nullptr}));
    Entry* entry = entries_.back().get();
    RoutineId id = entry->id;
    // Runs at once up to its first wait, as the caller expects.
    ++tickDepth_;
    if (!Advance(*entry, Stage::Update)) Kill(*entry);
    --tickDepth_;
    Sweep();
    return id;
}

bool RoutineScheduler::Advance(Entry& entry, Stage stage) {
    ++entry.running;
    // Stays false when the routine finishes or throws, also from a condition called by Ready, so
    // the caller then destroys it through Kill.
    bool alive = false;
    try {
        for (;;) {
            Routine::Handle frame = entry.root;
            // Only the innermost unfinished child can go on. A finished child is not entered, so
            // its parent is picked, found ready and resumed.
            while (frame.promise().wait.kind == Kind::Child && !frame.promise().wait.child.done())
                frame = frame.promise().wait.child;
            if (frame.done()) break;
            if (!Ready(frame.promise().wait, stage)) {
                alive = true;
                break;
            }
            // Cleared before the resume, since the code stores its next wait in the same field.
            frame.promise().wait = {};
            frame.resume();
            if (entry.dead) break;  // stopped from inside its own code
            if (frame.promise().error) {
                // A failing child ends its caller too: the caller's awaiter rethrows when resumed.
                if (frame == entry.root) std::rethrow_exception(frame.promise().error);
                continue;
            }
            if (entry.root.done()) break;
            if (!frame.done()) {
                alive = true;
                break;
            }
        }
    } catch (const std::exception& e) {
        Log::Error("Exception in a routine of ", HostName(entry.host), ": ", e.what());
    } catch (...) {
        Log::Error("Exception in a routine of ", HostName(entry.host));
    }
    --entry.running;
    if (entry.dead && entry.root && entry.running == 0) {
        entry.root.destroy();
        entry.root = {};
    }
    return alive && !entry.dead;
}

void RoutineScheduler::Kill(Entry& entry) {
    entry.dead = true;
    if (entry.running > 0) return;  // destroyed by Advance once its code has suspended
    if (entry.root) entry.root.destroy();
    entry.root = {};
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id && !e->dead) Kill(*e);
    Sweep();
}

void RoutineScheduler::StopAllOf(const Component* host) {
    for (auto& e : entries_)
        if (e->host == host && !e->dead) Kill(*e);
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id && !e->dead; });
}

void RoutineScheduler::Tick(Stage stage) {
    ++tickDepth_;
    // Routines started during the tick wait for the next one.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        // hostAlive is null for a routine started without a host; such a routine runs until it
        // ends or is stopped.
        if (e.hostAlive && !*e.hostAlive) {
            Kill(e);
            continue;
        }
        if (!Advance(e, stage) && !e.dead) Kill(e);
    }
    --tickDepth_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Erasing during a pass would shift the indices Tick is walking and could free the entry
    // Advance is working on.
    if (tickDepth_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_)
        if (!e->dead) Kill(*e);
    entries_.clear();
}

}  // namespace engine
