#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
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

Vec2& ScreenStore() {
    static Vec2 size{1280, 720};
    return size;
}

}  // namespace

void UiSystem::Install(World& world) {
    world.AddHook(World::Stage::AfterLateUpdate, [] { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    world.AddSceneUnloadingHook([](const std::string&, const nlohmann::json&) { EventSystem::Current().CancelAll(); });
}

Vec2 UiSystem::ScreenSize() { return ScreenStore(); }

void UiSystem::SetScreenSize(int width, int height) { ScreenStore() = {float(width), float(height)}; }

void UiSystem::BuildDrawList(World& world, UiDrawList& out) {
    out.Clear();
    Vec2 screen = ScreenSize();
    out.width = int(screen.x);
    out.height = int(screen.y);
    Font::Default().BeginFrame();
    UiPainter painter(out);
    WalkUi(world, {[&](const UiNode& node) {
                       if (node.alpha <= 0) return false;
                       if (node.clip) painter.PushClip(*node.clip);
                       for (const auto& c : node.object->Components())
                           if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Paint(painter, node);
                       return true;
                   },
                   [&](const UiNode& node) {
                       if (node.clip) painter.PopClip();
                   }});
}

TapResult UiSystem::TapAt(Vec2 screen) {
    EventSystem& events = EventSystem::Current();
    constexpr int kTapPointer = 1000;  // apart from mouse and finger ids
    TapResult result;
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
