/*
 * Turns one line of JSON into one line of answer: Handle parses it and checks "cmd", Dispatch
 * carries it out, and an exception from either becomes an answer with "ok" false. Commands act on
 * the current world. Helpers find an object by path or name, then a component or singleton through
 * the type registry, whose field and method entries do the reading, writing and calling. The game
 * moves on through the supplied callback in "frames" and "seconds". Names that are not built in go
 * to registered handlers.
 */
#include "app/AutomationDriver.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"

namespace knockabout::app {
namespace {

using json = nlohmann::json;
using namespace engine;

// A path wins over a name when both are given. A lookup that finds nothing throws, while null
// means that neither member was given, which each caller judges for itself.
GameObject* Target(const json& req) {
    World& world = World::Current();
    if (req.contains("path")) {
        std::string path = req["path"].get<std::string>();
        if (GameObject* o = world.FindByPath(path)) return o;
        throw std::runtime_error("no object at path \"" + path + "\"");
    }
    if (req.contains("name")) {
        std::string name = req["name"].get<std::string>();
        if (GameObject* o = world.FindByName(name)) return o;
        throw std::runtime_error("no object named \"" + name + "\"");
    }
    return nullptr;
}

// The component of the named registered type (or of a type derived from it) on the object.
Component* ComponentOf(GameObject* o, const std::string& typeName) {
    // The exact type is tried on all components first, so it beats a derived component that stands
    // earlier in the list.
    for (const auto& c : o->Components()) {
        const TypeInfo* type = Registry::TypeOf(c.get());
        if (type && type->name == typeName) return c.get();
    }
    // Second pass for a base type: fromComponent gives null for a component that is not of the
    // wanted type, so the first match is taken.
    const TypeInfo* wanted = Registry::FindType(typeName);
    if (wanted && wanted->fromComponent)
        for (const auto& c : o->Components())
            if (wanted->fromComponent(c.get())) return c.get();
    throw std::runtime_error("no component " + typeName + " on " + o->Path());
}

// Where a get/set/call applies: a component on an object, or a registered singleton by type name.
struct Subject {
    // Both members belong together: self is untyped and must come from this same type's
    // fromComponent or instance.
    const TypeInfo* type;
    void* self;
};

Subject SubjectOf(const json& req) {
    std::string typeName = req.at("component").get<std::string>();
    if (GameObject* o = Target(req)) {
        Component* c = ComponentOf(o, typeName);
        // The component's own type is used rather than the one asked for, so a request by base
        // type still works on the derived type's entry.
        const TypeInfo* type = Registry::TypeOf(c);
        if (!type) throw std::runtime_error(typeName + " is not registered");
        return {type, type->fromComponent(c)};
    }
    // Without a path or name only a type with an instance function can be reached.
    const TypeInfo* type = Registry::FindType(typeName);
    if (!type || !type->instance) throw std::runtime_error("give a path or name for component " + typeName);
    return {type, type->instance()};
}

// One command runs at most an hour of frames at 60 a second.
constexpr long long kMostFramesPerCommand = 216'000;
constexpr double kMostSecondsPerCommand = 3600;

// A number of a command: a finite number of the member's kind within [least, most], else the
// command is refused with what was wrong.
template <class Number>
Number DriverNumber(const json& req, const char* member, Number least, Number most) {
    bool clamped = false;
    Number value{};
    try {
        // A missing member and one of the wrong JSON type both end in the first handler below, so
        // they give the same message.
        value = ReadJsonNumber<Number>(req.at(member), clamped);
    } catch (const json::exception&) {
        throw std::runtime_error(std::string("the command needs a number \"") + member + "\"");
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("\"") + member + "\": " + e.what());
    }
    // A clamped value is refused even when the result lies within the limits, because it is no
    // longer the number that was sent.
    if (clamped || value < least || value > most)
        throw std::runtime_error(std::string("\"") + member + "\" must lie between " + json(least).dump() + " and " +
                                 json(most).dump() + ", not " + JsonValueText(req.at(member)));
    return value;
}

json LogLines(std::size_t since) {
    json lines = json::array();
    for (const LogLine& l : Log::Since(since)) lines.push_back({{"index", l.index}, {"text", l.text}});
    return lines;
}

}  // namespace

std::string AutomationDriver::Handle(const std::string& line) {
    json answer;
    try {
        json request;
        try {
            request = json::parse(line);
        } catch (const json::exception& e) {  // a number beyond a double's range included
            throw std::runtime_error(std::string("the line is not valid JSON: ") + e.what());
        }
        if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string())
            throw std::runtime_error("a command is a JSON object with a \"cmd\" text");
        // Handled before Dispatch because the reply is finished text, not a JSON value to which
        // "ok" could be added.
        if (request["cmd"] == "save") {
            // Spliced in as text so the record keeps the file's member order.
            return std::string("{\"ok\":true,\"record\":") + GameData::Instance().data.ToFileText() + "}";
        }
        answer = Dispatch(request);
        // Needs an object, or null, which turns into one; a registered handler that returns an
        // array or a plain value would end in an error answer here.
        answer["ok"] = true;
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    // This runs outside the try block, so invalid UTF-8 in a game text is replaced rather than
    // allowed to throw. The indent of -1 keeps the answer on one line.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json AutomationDriver::Dispatch(const json& req) {
    const std::string cmd = req["cmd"].get<std::string>();
    World& world = World::Current();
    if (cmd == "frames") {
        long long n = DriverNumber<long long>(req, "n", 0, kMostFramesPerCommand);
        advance_(n);
        // Read after advancing, so it shows how far the game really got if the callback stopped
        // early. With n = 0 it simply tells the current frame.
        return {{"frame", Time::FrameCount()}};
    }
    if (cmd == "seconds") {
        double s = DriverNumber<double>(req, "s", 0, kMostSecondsPerCommand);
        // Measured in game time and stepped one frame at a time. With frames of 1/60 s, s = 0.05
        // takes three frames; the small tolerance below avoids a fourth caused by rounding.
        double until = Time::TimeSinceStart() + s;
        // Bounded so a time scale of 0 cannot hang the driver: at most an hour of frames at 60 fps.
        for (long long i = 0; i < kMostFramesPerCommand && Time::TimeSinceStart() + 1e-9 < until; ++i) advance_(1);
        return {{"time", Time::TimeSinceStart()}, {"frame", Time::FrameCount()}};
    }
    if (cmd == "scene") return {{"scene", world.ActiveSceneName()}};
    if (cmd == "load") {
        std::string scene = req.at("scene").get<std::string>();
        if (!world.LoadSceneNow(scene)) throw std::runtime_error("scene \"" + scene + "\" cannot be loaded");
        return {{"scene", world.ActiveSceneName()}};
    }
    if (cmd == "find") {
        GameObject* o = nullptr;
        try {
            o = Target(req);
        } catch (const std::runtime_error&) {
            // A failed lookup is a valid answer to this command, unlike in the others, where it is
            // an error.
            return {{"exists", false}};
        }
        if (!o) throw std::runtime_error("find needs a path or a name");
        return {{"exists", true}, {"active", o->activeInHierarchy()}, {"path", o->Path()}};
    }
    if (cmd == "texts") {
        GameObject* o = Target(req);
        if (!o) throw std::runtime_error("texts needs a path or a name");
        json texts = json::array();
        for (ui::Text* t : o->GetComponentsInChildren<ui::Text>()) texts.push_back(t->text);
        return {{"texts", texts}};
    }
    if (cmd == "get") {
        // There are three forms: no component describes the object, a component alone gives all
        // its fields, and a component with a field gives that one value.
        if (!req.contains("component")) {
            GameObject* o = Target(req);
            if (!o) throw std::runtime_error("get needs a path, a name or a component");
            json comps = json::array();
            for (const auto& c : o->Components()) comps.push_back(c->TypeName());
            return {{"path", o->Path()}, {"active", o->activeInHierarchy()}, {"layer", o->layer}, {"tag", o->tag},
                    {"components", comps}};
        }
        Subject s = SubjectOf(req);
        if (!req.contains("field")) return {{"value", s.type->AllFields(s.self)}};
        std::string field = req["field"].get<std::string>();
        void* self = s.self;
        const FieldInfo* f = s.type->FindField(field, self);
        if (!f) throw std::runtime_error("no field \"" + field + "\" on " + s.type->name);
        return {{"value", f->get(self)}};
    }
    if (cmd == "set") {
        Subject s = SubjectOf(req);
        std::string field = req.at("field").get<std::string>();
        void* self = s.self;
        const FieldInfo* f = s.type->FindField(field, self);
        if (!f) throw std::runtime_error("no field \"" + field + "\" on " + s.type->name);
        f->set(self, req.at("value"), FieldContext{});
        // Reads the field back instead of echoing the request, so the caller sees what the setter
        // really stored.
        return {{"value", f->get(self)}};
    }
    if (cmd == "call") {
        Subject s = SubjectOf(req);
        std::string method = req.at("method").get<std::string>();
        json args = req.value("args", json::array());
        void* self = s.self;
        // The number of arguments takes part in the lookup, so operations that share a name can be
        // told apart by it. Leaving out "args" means none.
        const MethodInfo* m = s.type->FindMethod(method, args.size(), self);
        if (!m) throw std::runtime_error("no operation " + method + " taking " + std::to_string(args.size()) +
                                         " arguments on " + s.type->name);
        return {{"value", m->call(self, args)}};
    }
    if (cmd == "clock") {
        auto t = LocalDateTime::ParseIso(req.at("local").get<std::string>());
        if (!t) throw std::runtime_error("clock wants a local time like 2024-03-05T10:00:00");
        WallClock::Set(*t);
        return {{"local", WallClock::Now().ToIso()}};
    }
    if (cmd == "focus") {
        world.SetApplicationFocus(req.at("gained").get<bool>());
        return json::object();
    }
    // A client can pass "next" back as "since" to ask for the lines that came after this answer.
    if (cmd == "log") return {{"lines", LogLines(req.value("since", std::size_t{0}))}, {"next", Log::Count()}};
    if (cmd == "quit") {
        // Both the driver's own flag and the application's request are set; the answer to this
        // command is still returned first.
        quit_ = true;
        Application::RequestQuit();
        return json::object();
    }
    // Comes after the built-in names, so a handler registered under one of those is not reached.
    if (const AutomationHandler* handler = FindAutomationCommand(cmd)) return (*handler)(req);
    throw std::runtime_error("unknown command \"" + cmd + "\"");
}

}  // namespace knockabout::app
