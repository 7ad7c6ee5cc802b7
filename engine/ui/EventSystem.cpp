/*
 * Turns raw pointer positions into press, drag and click events on UI objects. PointerDown
 * raycasts once and fixes the press, click and drag targets for that pointer id; later moves and
 * the release go to those targets, not to whatever lies under the pointer. BeginDrag may drop the
 * press and click targets, and PointerUp or CancelAll ends the pointer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {

// Searches from the object itself upwards and skips disabled components. It returns the object,
// not the component, because Send then delivers to every enabled handler on it.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->Components())
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return t->gameObject();
    return nullptr;
}

template <class Handler, class F>
void Send(const Ref<GameObject>& target, F&& call) {
    if (!target) return;
    // The receivers are collected first because a handler may add, remove or destroy components
    // while the events go out; each reference is checked again just before its call.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->Components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (r) {
            Component* c = r.Get();
            target->world()->Invoke(c, "pointer event", [&] { call(*dynamic_cast<Handler*>(c)); });
        }
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

GameObject* EventSystem::Raycast(Vec2 position) const {
    if (!World::HasCurrent()) return nullptr;
    GameObject* hit = nullptr;
    WalkUi(World::Current(), {[&](const UiNode& node) {
                                  if (!node.receivesPointer || !node.blocksRaycasts) return false;
                                  for (const auto& c : node.object->Components()) {
                                      auto* g = dynamic_cast<Graphic*>(c.get());
                                      // Later matches overwrite earlier ones, so the graphic
                                      // visited last, which is drawn on top, wins.
                                      if (g && g->raycastTarget && g->enabled() && g->HitTest(node, position)) hit = node.object;
                                  }
                                  return true;
                              },
                              nullptr});
    return hit;
}

void EventSystem::PointerDown(int id, Vec2 position) {
    // A second press with the same id first ends the old one as a normal release, which may click.
    if (pointers_.count(id)) PointerUp(id, position);
    Pointer& p = pointers_[id];
    p.data = PointerEventData{id, position, position, {}, nullptr};
    GameObject* hit = Raycast(position);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // An object that handles only clicks still becomes the press target, so that BeginDrag can
    // compare it with the drag target.
    p.press = down ? down : click;
    p.click = click;
    p.drag = FindHandler<IDragHandler>(hit);
    p.data.pressTarget = p.press.Get();
    Send<IPointerDownHandler>(p.press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::BeginDrag(Pointer& p) {
    p.dragging = true;
    // A drag taken over by another object (a scroll view under a button) cancels the press's click.
    if (p.press && p.press != p.drag) {
        Send<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        // The press has had its OnPointerUp here; clearing it keeps PointerUp from sending a
        // second one.
        p.press.Reset();
        p.click.Reset();
    } else if (p.click != p.drag) {
        // The press target is the drag target here, or gone; a click survives the drag only if it
        // belongs to the dragged object too.
        p.click.Reset();
    }
    Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnBeginDrag(p.data); });
}

void EventSystem::PointerMove(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    // Taken before the stored position is overwritten, so it covers just this move.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    if (!p.drag) return;
    if (!p.dragging) {
        // One handler that declines the threshold lifts it for the whole object.
        bool threshold = true;
        for (const auto& c : p.drag->Components())
            if (auto* h = dynamic_cast<IDragHandler*>(c.get()); h && !h->UseDragThreshold()) threshold = false;
        // Measured from where the press began, not from the last move: at the default of 10, 9
        // pixels away is still a press and 10 starts the drag.
        if (threshold && Vec2::Distance(position, p.data.pressPosition) < dragThreshold) return;
        BeginDrag(p);
    }
    Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

GameObject* EventSystem::PointerUp(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return nullptr;
    // Copied and erased before any handler runs, so handlers see the pointer as released and may
    // press the same id again.
    Pointer p = it->second;
    pointers_.erase(it);
    p.data.delta = position - p.data.position;
    p.data.position = position;
    Send<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* clicked = nullptr;
    // Raycasts after OnPointerUp was sent, so changes made by that handler count. A click needs
    // the release to lead to the same click object as the press.
    if (p.click && FindHandler<IPointerClickHandler>(Raycast(position)) == p.click.Get()) {
        clicked = p.click.Get();
        Send<IPointerClickHandler>(p.click, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.dragging) Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnEndDrag(p.data); });
    return clicked;
}

void EventSystem::CancelAll() {
    // Moved out first so that handlers find no pressed pointers; the clear gives the moved-from
    // map a known state.
    auto pointers = std::move(pointers_);
    pointers_.clear();
    for (auto& entry : pointers) {
        auto& p = entry.second;
        Send<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        if (p.dragging) Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnEndDrag(p.data); });
    }
}

}  // namespace engine::ui
