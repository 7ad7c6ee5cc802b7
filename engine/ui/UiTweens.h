/*
 * Declares factories that animate UI components and return the shared tween, so that a caller can
 * keep it and stop it early.
 */
#pragma once
#include <memory>

#include "engine/tween/TransformTweens.h"

namespace engine::ui {

// Pointers need only these declarations, which spares callers the component headers.
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace UiTweens {
std::shared_ptr<Tween> Fade(CanvasGroup* group, float endAlpha, float duration);
std::shared_ptr<Tween> Fade(Graphic* graphic, float endAlpha, float duration);
std::shared_ptr<Tween> Colour(Graphic* graphic, Color end, float duration);
std::shared_ptr<Tween> AnchorPos(RectTransform* rect, Vec2 end, float duration);
std::shared_ptr<Tween> FillAmount(Image* image, float end, float duration);
}  // namespace UiTweens

}  // namespace engine::ui
