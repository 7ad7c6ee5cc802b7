/*
 * Turns a queue of input events into per-frame state that can be polled. The feeding methods only
 * record events; queries see them once BeginFrame has cleared the last frame's edges and run the
 * queue through Apply in arrival order. A key, button or touch that would change twice in a frame
 * stops the queue there, and that event waits with everything behind it. A quick press therefore
 * stays visible, down in one frame and up in the next. BeginFrame then eases the named axes
 * towards their raw values.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr std::int64_t kMouseTouchSource = -1;  // the left mouse button's stand-in finger
constexpr float kMouseAxisScale = 0.1f;         // axis units per pixel of mouse motion

struct AxisDefinition {
    const char* name;
    std::initializer_list<const char*> negative;
    std::initializer_list<const char*> positive;
    // Index of a mouse button that also drives the axis, or -1 for none.
    int mouseButton;
    float gravity;      // units per second back to 0 when nothing is held
    float sensitivity;  // units per second towards the held direction
};

// With a rate of 3 an axis needs a third of a second from 0 to full. A rate of 1000 gets there
// within one ordinary frame: at 60 frames a second the step is over 16. Key names must be lower
// case here, as the held keys are stored that way.
const AxisDefinition kAxes[] = {
    {"Horizontal", {"a", "left"}, {"d", "right"}, -1, 3.0f, 3.0f},
    {"Vertical", {"s", "down"}, {"w", "up"}, -1, 3.0f, 3.0f},
    {"Jump", {}, {"space"}, -1, 1000.0f, 1000.0f},
    {"Fire1", {}, {"left ctrl"}, 0, 1000.0f, 1000.0f},
    {"Fire2", {}, {"left alt"}, 1, 1000.0f, 1000.0f},
};

const AxisDefinition* FindAxis(std::string_view name) {
    for (const AxisDefinition& a : kAxes)
        if (name == a.name) return &a;
    return nullptr;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The prefixes keep the kinds of control apart within one set, so key "1" and mouse button 1 do
// not block each other.
std::string KeyControl(const std::string& key) { return "k:" + key; }
std::string ButtonControl(std::int64_t button) { return "b:" + std::to_string(button); }
std::string TouchControl(std::int64_t source) { return "t:" + std::to_string(source); }
std::string PadControl(std::int64_t controller, const std::string& button) {
    return "c:" + std::to_string(controller) + ":" + button;
}

// Touches that are over stay listed until the next BeginFrame, so a game can see how they ended.
bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// False when the control already changed this frame: the event waits for the next one.
bool Claim(std::set<std::string>& changed, const std::string& control) { return changed.insert(control).second; }

}  // namespace

void InputState::Push(EventKind kind, std::string key, std::int64_t id, Vec2 position) {
    Event e;
    e.kind = kind;
    e.key = std::move(key);
    e.id = id;
    e.position = position;
    queue_.push_back(std::move(e));
}

void InputState::KeyDown(std::string_view key) { Push(EventKind::KeyDown, Lower(key)); }
void InputState::KeyUp(std::string_view key) { Push(EventKind::KeyUp, Lower(key)); }
void InputState::MouseMove(Vec2 position) { Push(EventKind::MouseMove, {}, 0, position); }
// For motion that the change of position does not describe; the given delta is used in its place.
void InputState::MouseMove(Vec2 position, Vec2 delta) {
    Push(EventKind::MouseMove, {}, 0, position);
    queue_.back().delta = delta;
    queue_.back().hasDelta = true;
}
void InputState::MouseButton(int button, bool down, Vec2 position) {
    Push(down ? EventKind::MouseButtonDown : EventKind::MouseButtonUp, {}, button, position);
}
void InputState::TouchDown(std::int64_t source, Vec2 position) { Push(EventKind::TouchDown, {}, source, position); }
void InputState::TouchMove(std::int64_t source, Vec2 position) { Push(EventKind::TouchMove, {}, source, position); }
void InputState::TouchUp(std::int64_t source, Vec2 position) { Push(EventKind::TouchUp, {}, source, position); }
// The value travels in the event's position.x. Axis and button names are stored as given, without
// lowering their case.
void InputState::ControllerAxis(std::int64_t controller, std::string_view axis, float value) {
    Push(EventKind::ControllerAxis, std::string(axis), controller, {value, 0});
}
void InputState::ControllerButton(std::int64_t controller, std::string_view button, bool down) {
    Push(down ? EventKind::ControllerButtonDown : EventKind::ControllerButtonUp, std::string(button), controller);
}
void InputState::ControllerRemoved(std::int64_t controller) { Push(EventKind::ControllerRemoved, {}, controller); }
void InputState::ReleaseAll() { Push(EventKind::ReleaseAll); }

// Recomputes the buttons held across all controllers and records the differences as edges. If two
// controllers hold "a" and one lets go, the combined set is unchanged and no release is reported.
// Call it after any change to a controller's held buttons or to the set of controllers.
void InputState::UpdatePadHeld() {
    std::set<std::string, std::less<>> held;
    for (const auto& [id, c] : controllers_) held.insert(c.held.begin(), c.held.end());
    for (const std::string& b : held)
        if (!padHeld_.count(b)) padDown_.insert(b);
    for (const std::string& b : padHeld_)
        if (!held.count(b)) padUp_.insert(b);
    padHeld_ = std::move(held);
}

void InputState::BeginTouch(std::int64_t source, Vec2 position) {
    if (fingerOfSource_.count(source)) return;
    // Takes the lowest free finger number: with 0 and 2 in use the new touch is 1. A touch that
    // ended this frame still occupies its number, so two entries do not share one.
    int finger = 0;
    auto taken = [&](int id) {
        return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    };
    while (taken(finger)) ++finger;
    fingerOfSource_[source] = finger;
    touches_.push_back({finger, position, {}, TouchPhase::Began});
}

void InputState::MoveTouch(std::int64_t source, Vec2 position) {
    auto it = fingerOfSource_.find(source);
    if (it == fingerOfSource_.end()) return;
    for (Touch& t : touches_) {
        if (t.fingerId != it->second || IsOver(t)) continue;
        // Added up rather than assigned, as several moves can arrive in one frame.
        t.deltaPosition += position - t.position;
        t.position = position;
        // A touch that began this frame keeps saying so, or its start would go unseen.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
}

void InputState::EndTouch(std::int64_t source, Vec2 position, TouchPhase phase) {
    auto it = fingerOfSource_.find(source);
    if (it == fingerOfSource_.end()) return;
    for (Touch& t : touches_) {
        if (t.fingerId != it->second || IsOver(t)) continue;
        t.deltaPosition += position - t.position;
        t.position = position;
        t.phase = phase;
    }
    // The source is free for a new touch from here on, while the finished touch itself remains in
    // touches_ for the rest of the frame.
    fingerOfSource_.erase(it);
}

// Returns false when the event must stay queued for the next frame. Events that change nothing,
// such as a repeat or a release of something not held, return true and are dropped.
bool InputState::Apply(const Event& e, std::set<std::string>& changed) {
    switch (e.kind) {
        case EventKind::KeyDown:
            if (keysHeld_.count(e.key)) return true;  // key repeat
            // Checked after the repeat test, so an event without effect neither uses up the key's
            // change nor holds back the queue.
            if (!Claim(changed, KeyControl(e.key))) return false;
            keysHeld_.insert(e.key);
            keysDown_.insert(e.key);
            return true;
        case EventKind::KeyUp:
            if (!keysHeld_.count(e.key)) return true;
            if (!Claim(changed, KeyControl(e.key))) return false;
            keysHeld_.erase(e.key);
            keysUp_.insert(e.key);
            return true;
        case EventKind::MouseMove:
            // Must come before mousePosition_ is overwritten, since the difference is taken from
            // the old position.
            mouseDelta_ += e.hasDelta ? e.delta : e.position - mousePosition_;
            mousePosition_ = e.position;
            if (buttonsHeld_.count(0)) MoveTouch(kMouseTouchSource, e.position);
            return true;
        case EventKind::MouseButtonDown:
        case EventKind::MouseButtonUp: {
            bool down = e.kind == EventKind::MouseButtonDown;
            auto button = static_cast<int>(e.id);
            // The set's count is 0 or 1, so this drops a press of a held button and a release of
            // one that is up.
            if (buttonsHeld_.count(button) == (down ? 1u : 0u)) return true;
            // Both controls are tested before either is marked, so a refused event leaves no trace
            // and can be retried whole.
            if (changed.count(ButtonControl(button)) || (button == 0 && changed.count(TouchControl(kMouseTouchSource))))
                return false;
            changed.insert(ButtonControl(button));
            mousePosition_ = e.position;
            if (down) {
                buttonsHeld_.insert(button);
                buttonsDown_.insert(button);
            } else {
                buttonsHeld_.erase(button);
                buttonsUp_.insert(button);
            }
            if (button == 0) {
                changed.insert(TouchControl(kMouseTouchSource));
                if (down)
                    BeginTouch(kMouseTouchSource, e.position);
                else
                    EndTouch(kMouseTouchSource, e.position, TouchPhase::Ended);
            }
            return true;
        }
        case EventKind::TouchDown:
            if (fingerOfSource_.count(e.id)) return true;
            if (!Claim(changed, TouchControl(e.id))) return false;
            BeginTouch(e.id, e.position);
            return true;
        case EventKind::TouchMove:
            MoveTouch(e.id, e.position);
            return true;
        case EventKind::TouchUp:
            if (!fingerOfSource_.count(e.id)) return true;
            if (!Claim(changed, TouchControl(e.id))) return false;
            EndTouch(e.id, e.position, TouchPhase::Ended);
            return true;
        case EventKind::ControllerAxis:
            // Not limited to one change per frame: the last value wins. The controller's entry is
            // created by its first event.
            controllers_[e.id].axes[e.key] = e.position.x;
            return true;
        case EventKind::ControllerButtonDown:
        case EventKind::ControllerButtonUp: {
            bool down = e.kind == EventKind::ControllerButtonDown;
            Controller& c = controllers_[e.id];
            if (c.held.count(e.key) == (down ? 1u : 0u)) return true;
            if (!Claim(changed, PadControl(e.id, e.key))) return false;
            if (down)
                c.held.insert(e.key);
            else
                c.held.erase(e.key);
            UpdatePadHeld();
            return true;
        }
        case EventKind::ControllerRemoved:
            // Its held buttons vanish with the entry, and the update reports a release for those
            // no other controller holds.
            controllers_.erase(e.id);
            UpdatePadHeld();
            return true;
        // Lets go of everything at once without claiming any control, so it is not put off by
        // changes made earlier in the frame. A key pressed just before it in the same frame shows
        // both a down and an up.
        case EventKind::ReleaseAll: {
            controllers_.clear();
            UpdatePadHeld();
            for (const std::string& k : keysHeld_) keysUp_.insert(k);
            keysHeld_.clear();
            for (int b : buttonsHeld_) buttonsUp_.insert(b);
            buttonsHeld_.clear();
            // The sources are copied first because EndTouch erases from fingerOfSource_, which
            // would invalidate the loop over it.
            std::vector<std::int64_t> sources;
            for (const auto& [source, finger] : fingerOfSource_) sources.push_back(source);
            for (std::int64_t source : sources) {
                int finger = fingerOfSource_.at(source);
                auto t = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& touch) {
                    return touch.fingerId == finger && !IsOver(touch);
                });
                // Ending at the touch's own position adds no movement.
                EndTouch(source, t != touches_.end() ? t->position : Vec2{}, TouchPhase::Canceled);
            }
            return true;
        }
    }
    return true;
}

// Run once per frame, before anything reads input. The order matters: old edges and finished
// touches go first, then queued events apply, then the axes move using the keys now held.
void InputState::BeginFrame(float deltaTime) {
    keysDown_.clear();
    keysUp_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    padDown_.clear();
    padUp_.clear();
    mouseDelta_ = {};
    std::erase_if(touches_, IsOver);
    for (Touch& t : touches_) {
        // The default for a touch that gets no event this frame; a move or an end applied below
        // overrides it.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Starts empty each frame, which is what lets an event that was put off go through now.
    std::set<std::string> changed;
    std::size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied], changed)) ++applied;
    // Events left over keep their order at the front of the queue.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    for (const AxisDefinition& a : kAxes) {
        bool known = true;
        float raw = RawAxis(a.name, known);
        float& v = smoothed_[a.name];
        if (raw == 0.0f) {
            v = Mathf::MoveTowards(v, 0.0f, a.gravity * deltaTime);
        } else {
            // With 0.6 held and the opposite key pressed, a 0.1 second frame at rate 3 gives -0.3
            // instead of 0.3.
            if (v * raw < 0.0f) v = 0.0f;  // a reversal snaps through zero
            v = Mathf::MoveTowards(v, raw, a.sensitivity * deltaTime);
        }
    }
}

bool InputState::GetKey(std::string_view key) const { return keysHeld_.count(Lower(key)) > 0; }
bool InputState::GetKeyDown(std::string_view key) const { return keysDown_.count(Lower(key)) > 0; }
bool InputState::GetKeyUp(std::string_view key) const { return keysUp_.count(Lower(key)) > 0; }
namespace {

// A stick's direction, 0 inside the dead zone and rising from 0 past it.
template <class Axes>
Vec2 DeadZoned(const Axes& axes, const char* x, const char* y) {
    auto axis = [&](const char* name) {
        auto it = axes.find(name);
        // An axis that has not reported yet counts as centred.
        return it != axes.end() ? it->second : 0.0f;
    };
    // SDL's stick y grows downwards; it is negated so that up is positive.
    Vec2 stick(axis(x), -axis(y));
    // Corners of a stick's travel can exceed length 1, so the length is capped before scaling.
    float length = std::min(stick.Magnitude(), 1.0f);
    if (length <= InputState::kStickDeadZone) return {};
    // Rescales what lies past the dead zone to the full 0 to 1, so there is no jump at its edge.
    // Were the dead zone 0.2, a length of 0.6 would give 0.4 / 0.8 = 0.5.
    return stick.Normalized() * ((length - InputState::kStickDeadZone) / (1 - InputState::kStickDeadZone));
}

}  // namespace

// Adds up the left stick and direction pad of every controller, so opposite pushes cancel. The sum
// is cut to length 1: right and up together on the pad make (1, 1), which becomes about (0.71,
// 0.71).
Vec2 InputState::controllerStick() const {
    Vec2 sum;
    for (const auto& entry : controllers_) {
        const auto& c = entry.second;  // a named reference: lambdas may not capture a structured binding in every compiler
        sum += DeadZoned(c.axes, "leftx", "lefty");
        auto held = [&](const char* button) { return c.held.count(button) ? 1.0f : 0.0f; };
        sum += Vec2(held("dpright") - held("dpleft"), held("dpup") - held("dpdown"));
    }
    return Vec2::ClampMagnitude(sum, 1);
}

Vec2 InputState::controllerRightStick() const {
    Vec2 sum;
    for (const auto& [id, c] : controllers_) sum += DeadZoned(c.axes, "rightx", "righty");
    return Vec2::ClampMagnitude(sum, 1);
}

bool InputState::GetMouseButton(int button) const { return buttonsHeld_.count(button) > 0; }
bool InputState::GetMouseButtonDown(int button) const { return buttonsDown_.count(button) > 0; }
bool InputState::GetMouseButtonUp(int button) const { return buttonsUp_.count(button) > 0; }

// The value before smoothing. Mouse axes are this frame's motion in scaled pixels and are not
// clamped, so 20 pixels to the right give 2. Keyed axes are clamped: "d" with "right" adds up to 2
// and gives 1, and "a" with "d" gives 0.
float InputState::RawAxis(std::string_view axis, bool& known) const {
    known = true;
    if (axis == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (axis == "Mouse Y") return -mouseDelta_.y * kMouseAxisScale;
    const AxisDefinition* a = FindAxis(axis);
    if (!a) {
        known = false;
        return 0.0f;
    }
    float v = 0.0f;
    for (const char* k : a->positive)
        if (keysHeld_.count(k)) v += 1.0f;
    for (const char* k : a->negative)
        if (keysHeld_.count(k)) v -= 1.0f;
    if (a->mouseButton >= 0 && buttonsHeld_.count(a->mouseButton)) v += 1.0f;
    return Mathf::Clamp(v, -1.0f, 1.0f);
}

float InputState::GetAxisRaw(std::string_view axis) const {
    bool known = true;
    float v = RawAxis(axis, known);
    // The insert succeeds once per name, so an axis polled every frame is logged a single time.
    if (!known && unknownAxesLogged_.insert(std::string(axis)).second)
        Log::Error("Input axis \"", axis, "\" is not set up");
    return v;
}

float InputState::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X" || axis == "Mouse Y") return GetAxisRaw(axis);
    auto it = smoothed_.find(std::string(axis));
    // Covers names without a smoothed value: unknown axes, which get reported there, and known
    // ones asked for before the first frame.
    if (it == smoothed_.end()) return GetAxisRaw(axis);
    return it->second;
}

namespace {

template <class Held>
bool AnyControl(const AxisDefinition* a, const Held& keys, const std::set<int>& buttons) {
    // An unknown axis is just not pressed; unlike the axis queries, this logs nothing.
    if (!a) return false;
    for (const char* k : a->positive)
        if (keys.count(k)) return true;
    for (const char* k : a->negative)
        if (keys.count(k)) return true;
    return a->mouseButton >= 0 && buttons.count(a->mouseButton);
}

}  // namespace

bool InputState::GetButton(std::string_view axis) const { return AnyControl(FindAxis(axis), keysHeld_, buttonsHeld_); }
// Looks at single controls, not at the axis as a whole: with "d" already held, pressing "right"
// reports "Horizontal" as down again. GetButtonUp likewise reports a release while another of the
// axis's keys is still held.
bool InputState::GetButtonDown(std::string_view axis) const {
    return AnyControl(FindAxis(axis), keysDown_, buttonsDown_);
}
bool InputState::GetButtonUp(std::string_view axis) const { return AnyControl(FindAxis(axis), keysUp_, buttonsUp_); }

}  // namespace engine
