#pragma once
#include <string>

#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Common.h"

namespace knockabout {

// Small helpers the economy pages share for wiring their controls.

// The button calls the page's handler while the page exists.
template <class T>
void OnClick(ui::Button* button, T* page, void (T::*handler)()) {
    if (!button) return;
    Ref<T> self(page);
    button->onClick.AddListener([self, handler] {
        if (T* p = self.Get()) (p->*handler)();
    });
}

template <class T>
void OnToggle(ui::Toggle* toggle, T* page, void (T::*handler)(bool)) {
    if (!toggle) return;
    Ref<T> self(page);
    toggle->onValueChanged.AddListener([self, handler](bool on) {
        if (T* p = self.Get()) (p->*handler)(on);
    });
}

// Shows or hides the object at `path` under `parent`, if both exist.
inline void ShowChild(Transform* parent, const std::string& path, bool shown) {
    if (Transform* t = parent ? parent->Find(path) : nullptr) t->gameObject()->SetActive(shown);
}

inline void SetChildText(Transform* parent, const std::string& path, const std::string& text) {
    if (Transform* t = parent ? parent->Find(path) : nullptr)
        if (auto* label = t->GetComponent<ui::Text>()) label->text = text;
}

}  // namespace knockabout
