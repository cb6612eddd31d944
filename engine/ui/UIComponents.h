// UIComponents: registers the UI widgets and their editor-set fields with the component registry.
// Depends on engine/res (ComponentRegistry).
#pragma once

namespace eng {

/// Registers every UI component kind (RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask,
/// Image, Text, Button, Toggle, ToggleGroup, ScrollRect, RecyclingScroller, PagedScrollView) and the
/// names of their enums, so prefabs and UI templates create them and set their fields by name, and so
/// clones copy them. Call once at start-up before loading assets (calling again is harmless).
/// Main thread only.
void RegisterUIComponents();

}  // namespace eng
