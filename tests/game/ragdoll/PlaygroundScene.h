#pragma once
// The "Playground" scene loaded into a fresh World, run at 60 frames a second with 0.02 s steps.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputPump.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/input/InputManager.h"
#include "game/ragdoll/RagdollCore.h"
#include "game/ragdoll/VekController.h"
#include "ScopedDataDir.h"

namespace testing_ragdoll {

struct Playground {
    Playground() {
        engine::Time::Reset();
        loaded = world.LoadSceneNow("Playground");
        core = Find<knockabout::RagdollCore>("Player");
        vek = Find<knockabout::VekController>("Vek");
        Seconds(0.5);
    }
    ~Playground() { engine::Input::State().ReleaseAll(); }

    template <class T>
    T* Find(const char* name) {
        engine::GameObject* o = world.FindByName(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    knockabout::InputManager& Input() { return *knockabout::InputManager::Instance(); }

    void Seconds(double s) {
        double until = engine::Time::TimeSinceStart() + s;
        while (engine::Time::TimeSinceStart() + 1e-9 < until) world.Frame(kFrame);
    }
    // Frames while `each` holds and until `done` does, at most `limit` seconds; the seconds it took.
    template <class Done, class Each>
    double Until(Done done, double limit, Each each) {
        double start = engine::Time::TimeSinceStart();
        while (!done() && engine::Time::TimeSinceStart() - start < limit) {
            each();
            world.Frame(kFrame);
        }
        return engine::Time::TimeSinceStart() - start;
    }
    template <class Done>
    double Until(Done done, double limit) {
        return Until(done, limit, [] {});
    }

    static float Tilt(const knockabout::StandaloneRagdoll& b) {
        return engine::Vec3::Angle(b.Root.trans->up(), engine::Vec3::Up());
    }
    // Degrees of the root's heading about the vertical (0 = facing +z, 90 = facing +x).
    static float Heading(const knockabout::StandaloneRagdoll& b) {
        engine::Vec3 f = b.Root.trans->forward();
        return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    }
    static engine::Vec3 RootAt(const knockabout::StandaloneRagdoll& b) { return b.Root.trans->position(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    // The sounds' loads look into the data folder's download cache: keep it to this test.
    ScopedDataDir data{"playground"};
    engine::World world;
    engine::InputPump pump{world, nullptr};
    bool loaded = false;
    knockabout::RagdollCore* core = nullptr;
    knockabout::VekController* vek = nullptr;
};

}  // namespace testing_ragdoll
