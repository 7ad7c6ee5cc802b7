/*
 * Ties the UI to the frame: touches go to the event system at the input stage, tweens advance
 * after the late updates, and the renderer pulls a freshly built draw list through a callback.
 * Building that list walks the UI tree and lets enabled graphics paint themselves. Simulated taps
 * resolve a path to a screen point and then go through the same event system as real pointers.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {

// Finger ids of the input devices map to pointer ids as they are; the mouse is a touch there too.
void FeedPointers() {
    EventSystem& events = EventSystem::Current();
    for (const Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: events.PointerDown(touch.fingerId, touch.position); break;
            case TouchPhase::Moved: events.PointerMove(touch.fingerId, touch.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: events.PointerUp(touch.fingerId, touch.position); break;
            // CancelAll takes no finger id, so one cancelled touch ends the other pointers'
            // presses as well.
            case TouchPhase::Canceled: events.CancelAll(); break;
        }
    }
}

nlohmann::json Tap(const nlohmann::json& request) {
    std::string path = request.at("path").get<std::string>();
    if (!World::HasCurrent()) throw std::runtime_error("no world");
    TapResult r = UiSystem::TapPath(World::Current(), path);
    // TapPath returns an empty result both for an object that is not showing and for a tap that
    // met nothing. Asking for the centre again tells them apart; the second case is answered with
    // nulls instead of an error.
    if (!r.hit && !r.clicked && !UiSystem::ScreenCenterOf(World::Current().FindByPath(path)))
        throw std::runtime_error("no visible UI object at " + path);
    auto pathOf = [](GameObject* o) { return o ? nlohmann::json(o->Path()) : nlohmann::json(nullptr); };
    return {{"hit", pathOf(r.hit)}, {"clicked", pathOf(r.clicked)}};
}

// The comma expression registers the command while this constant is initialised, so no explicit
// call is needed.
[[maybe_unused]] const bool kTapCommand = (RegisterAutomationCommand("tap", Tap), true);

}  // namespace

void UiSystem::Install(World& world, SceneRenderer* renderer) {
    // Without a renderer nothing is drawn, but input and tweens still run.
    if (renderer) {
        auto list = std::make_shared<UiDrawList>();
        // The callback shares ownership of the list, which keeps the returned raw pointer valid
        // while the callback exists, and reuses it each frame. The world is held by reference and
        // must outlive the callback.
        renderer->SetUiSource([&world, list] {
            BuildDrawList(world, *list);
            return list.get();
        });
    }
    world.AddHook(World::Stage::Input, FeedPointers);
    world.AddHook(World::Stage::AfterLateUpdate, [] { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    world.AddSceneUnloadingHook([](const std::string&, const nlohmann::json&) { EventSystem::Current().CancelAll(); });
}

Vec2 UiSystem::ScreenSize() { return {float(Screen::Width()), float(Screen::Height())}; }

void UiSystem::BuildDrawList(World& world, UiDrawList& out) {
    out.Clear();
    Vec2 screen = ScreenSize();
    out.width = int(screen.x);
    out.height = int(screen.y);
    Font::Default().BeginFrame();
    UiPainter painter(out);
    // Collected before the walk because a slot has to be recorded at the moment its anchor is
    // left.
    std::vector<const GameObject*> anchors;
    for (Camera* camera : world.FindComponents<Camera>())
        if (camera->enabled() && camera->overUi && camera->uiAnchor) anchors.push_back(camera->uiAnchor.Get());
    WalkUi(world, {[&](const UiNode& node) {
                       // This test must precede PushClip: WalkUi does not call leave for a refused
                       // node, so a clip pushed first would never be popped.
                       if (node.alpha <= 0) return false;
                       if (node.clip) painter.PushClip(*node.clip);
                       for (const auto& c : node.object->Components())
                           if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Paint(painter, node);
                       return true;
                   },
                   [&](const UiNode& node) {
                       // Leave runs after the children, so the 3D view lands above the anchor's
                       // whole subtree. An anchor skipped for zero alpha gets no slot.
                       if (node.clip) painter.PopClip();
                       if (std::find(anchors.begin(), anchors.end(), node.object) != anchors.end())
                           painter.SceneSlot(node.object);
                   }});
}

TapResult UiSystem::TapAt(Vec2 screen) {
    EventSystem& events = EventSystem::Current();
    constexpr int kTapPointer = 1000;  // apart from mouse and finger ids
    TapResult result;
    // Looked up before the press, since handlers run by the press may change what lies under the
    // point.
    result.hit = events.Raycast(screen);
    events.PointerDown(kTapPointer, screen);
    result.clicked = events.PointerUp(kTapPointer, screen);
    return result;
}

std::optional<Vec2> UiSystem::ScreenCenterOf(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    Canvas* canvas = object->GetComponentInParent<Canvas>();
    if (!canvas) return std::nullopt;
    return ScreenRectOf(object->transform()).Center();
}

// An unknown path needs no check of its own: ScreenCenterOf answers a null object with no centre.
TapResult UiSystem::TapPath(World& world, std::string_view path) {
    GameObject* object = world.FindByPath(path);
    auto centre = ScreenCenterOf(object);
    if (!centre) {
        Log::Warning("tap: no visible UI object at \"", path, "\"");
        return {};
    }
    return TapAt(*centre);
}

}  // namespace engine::ui
