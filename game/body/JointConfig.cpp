/*
 * Reads the body tuning from JSON over the built-in defaults and keeps one shared copy for the
 * whole game. JointCfg hands out that copy, and PublishJointCfg overwrites it. DecreaseHp turns
 * the tuned drain rate into whole health points per tick.
 */
#include "game/body/JointConfig.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace knockabout {

JointConfig JointConfig::Load() {
    JointConfig c;
    auto path = engine::Resources::Find("JointConfig");
    auto text = engine::Resources::LoadText("JointConfig");
    if (!text) {
        engine::Log::Error("JointConfig is missing; the body uses its built-in tuning");
        return c;
    }
    const std::string file = path ? path->string() : "JointConfig";
    nlohmann::json j;
    // A parse failure and a valid document that is not an object both end in the catch, so neither
    // leaves a half-read configuration.
    try {
        j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
    } catch (const std::exception& e) {
        engine::Log::Error("JointConfig ", file, " cannot be read; the body uses its built-in tuning: ", e.what());
        return c;
    }
    // A missing key is silent, while a value of the wrong type is logged; both keep the default
    // already in the field.
    auto read = [&](const char* name, float& field) {
        auto it = j.find(name);
        if (it == j.end()) return;
        if (it->is_number())
            field = it->get<float>();
        else
            engine::Log::Error("JointConfig ", file, ": \"", name, "\" is not a number; keeping ", field);
    };
    read("StepDuration", c.StepDuration);
    read("StepHeight", c.StepHeight);
    read("FeetMountForce", c.FeetMountForce);
    read("PlantedFeetMountForce", c.PlantedFeetMountForce);
    read("PunchForce", c.PunchForce);
    read("DecreaseHpInterval", c.DecreaseHpInterval);
    read("DecreaseHpTotalSecs", c.DecreaseHpTotalSecs);
    read("DecreasePowerInterval_Climb", c.DecreasePowerInterval_Climb);
    read("DecreasePowerPerTime_ClimbPercent", c.DecreasePowerPerTime_ClimbPercent);
    read("ResumePowerInveral", c.ResumePowerInveral);
    read("ResumePowerPerTime", c.ResumePowerPerTime);
    read("DelayResumePowerTime", c.DelayResumePowerTime);
    read("PowerCast_HeadAtk", c.PowerCast_HeadAtk);
    read("UsePowerMin", c.UsePowerMin);
    read("WaterFaceY", c.WaterFaceY);
    read("FastRunReadyTime", c.FastRunReadyTime);
    // The list is taken whole or not at all: a single entry that is not a string leaves Behaviors
    // empty.
    if (auto it = j.find("Behaviors"); it != j.end()) {
        if (it->is_array() && std::all_of(it->begin(), it->end(), [](const nlohmann::json& e) { return e.is_string(); }))
            c.Behaviors = it->get<std::vector<std::string>>();
        else
            engine::Log::Error("JointConfig ", file, ": \"Behaviors\" is not a list of tree addresses; AI fighters get no tree");
    }
    return c;
}

// With the default tuning a total of 50 owes 0.5 per tick: the first tick takes 0 and carries 0.5,
// the second takes 1 and carries 0. The caller must keep one carry per fighter between ticks.
int JointConfig::DecreaseHp(int totalHP, float& carry) const {
    // The small allowance keeps a share of exactly one point from rounding down to none.
    float due = DecreaseHpInterval * totalHP / DecreaseHpTotalSecs + carry;
    int whole = static_cast<int>(std::floor(due + 1e-4f));
    // When the allowance rounded up, carry becomes slightly negative, which the next tick takes
    // back.
    carry = due - whole;
    return whole;
}

namespace {

// Loaded on first use, not at program start.
JointConfig& Published() {
    static JointConfig cfg = JointConfig::Load();
    return cfg;
}

}  // namespace

const JointConfig& JointCfg() { return Published(); }

// Assigns into the same object, so references obtained earlier from JointCfg() see the new values
// too.
void PublishJointCfg(const JointConfig& cfg) { Published() = cfg; }

}  // namespace knockabout
