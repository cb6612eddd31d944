// Small builders for UI test scenes: a canvas, rect objects and buttons at given canvas rects.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace Testing {

/// A root canvas with a scaler (design 1920 x 1080, match as given).
inline eng::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0.0f) {
  auto* go = eng::GameObject::Create(name);
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->matchWidthOrHeight = match;
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->UpdateGeometry();
  return canvas;
}

/// A UI object pinned to the parent's lower-left corner with its own lower-left corner at (x, y).
inline eng::RectTransform* MakeRect(const std::string& name, eng::Transform* parent, float x, float y, float w,
                                    float h) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({w, h});
  rt->SetAnchoredPosition({x, y});
  return rt;
}

/// A button with an image at a canvas rect (lower-left origin, canvas units).
inline eng::Button* MakeButton(const std::string& name, eng::Transform* parent, float x, float y, float w = 200,
                               float h = 100) {
  auto* rt = MakeRect(name, parent, x, y, w, h);
  rt->gameObject()->AddComponent<eng::Image>();
  return rt->gameObject()->AddComponent<eng::Button>();
}

}  // namespace Testing
