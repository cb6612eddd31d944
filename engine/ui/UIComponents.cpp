// UIComponents: field registration of the UI widgets (names as assets write them).
#include "engine/ui/UIComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "engine/ui/UI.h"

namespace eng {
namespace {

// Adds the fields that Image and Text have in common to a kind that is being registered. The
// member pointers belong to Graphic, so T has to derive from it. The builder is taken by reference
// because the caller goes on adding its own fields to the same registration.
template <class T>
void GraphicFields(KindBuilder<T>& k) {
  k.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// Adds the fields shared by Button and Toggle. The tint colours and the multiplier sit inside the
// nested `colors` struct, which a single member pointer on T cannot reach, so each is exposed as a
// property with a getter and a setter. Assets therefore see flat names such as "pressedColor" and
// never the struct itself.
template <class T>
void SelectableFields(KindBuilder<T>& k) {
  // The builder's type depends on T, so the compiler needs the word `template` before Property;
  // without it the `<` would be read as a comparison.
  k.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .template Property<Color>(
          "normalColor", [](const T& s) { return s.colors.normalColor; },
          [](T& s, Color c) { s.colors.normalColor = c; })
      .template Property<Color>(
          "highlightedColor", [](const T& s) { return s.colors.highlightedColor; },
          [](T& s, Color c) { s.colors.highlightedColor = c; })
      .template Property<Color>(
          "pressedColor", [](const T& s) { return s.colors.pressedColor; },
          [](T& s, Color c) { s.colors.pressedColor = c; })
      .template Property<Color>(
          "disabledColor", [](const T& s) { return s.colors.disabledColor; },
          [](T& s, Color c) { s.colors.disabledColor = c; })
      .template Property<float>(
          "colorMultiplier", [](const T& s) { return s.colors.colorMultiplier; },
          [](T& s, float m) { s.colors.colorMultiplier = m; });
}

// Adds the fields of ScrollRect to a kind. ScrollRect, RecyclingScroller and PagedScrollView are
// all registered through it, so a name added or changed here changes what assets may write for all
// three.
template <class T>
void ScrollFields(KindBuilder<T>& k) {
  k.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace

// Fills in the enum name tables first and then the component kinds whose fields use those enums.
// The strings are the asset format: renaming a C++ member is free as long as its string stays,
// while changing a string breaks the assets that use it.
void RegisterUIComponents() {
  // Used by the "type" field of Image. A new enumerator needs its own entry here before assets can
  // refer to it by name.
  ComponentRegistry::RegisterEnum<ImageType>(
      {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
  ComponentRegistry::RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                               {"Vertical", FillMethod::Vertical},
                                               {"Radial360", FillMethod::Radial360}});
  // The nine names are three rows (Upper, Middle, Lower) times three columns (Left, Center,
  // Right).
  ComponentRegistry::RegisterEnum<TextAlignment>({{"UpperLeft", TextAlignment::UpperLeft},
                                                  {"UpperCenter", TextAlignment::UpperCenter},
                                                  {"UpperRight", TextAlignment::UpperRight},
                                                  {"MiddleLeft", TextAlignment::MiddleLeft},
                                                  {"MiddleCenter", TextAlignment::MiddleCenter},
                                                  {"MiddleRight", TextAlignment::MiddleRight},
                                                  {"LowerLeft", TextAlignment::LowerLeft},
                                                  {"LowerCenter", TextAlignment::LowerCenter},
                                                  {"LowerRight", TextAlignment::LowerRight}});
  ComponentRegistry::RegisterEnum<TextOverflow>({{"Overflow", TextOverflow::Overflow},
                                                 {"Truncate", TextOverflow::Truncate},
                                                 {"Ellipsis", TextOverflow::Ellipsis}});
  ComponentRegistry::RegisterEnum<ScaleMode>(
      {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
  // One entry only, so ScreenSpaceOverlay is the single render mode that has a name for assets.
  ComponentRegistry::RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}});
  ComponentRegistry::RegisterEnum<Transition>({{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
  // Used by the "movementType" field that ScrollFields gives to each scrolling kind.
  ComponentRegistry::RegisterEnum<MovementType>(
      {{"Unrestricted", MovementType::Unrestricted}, {"Clamped", MovementType::Clamped}});

  // Anchors, pivot and size are stored as they are (a clone already carries the matching local
  // position); anchoredPosition waits until the whole tree has its fields (see SetAnchoredPositionDeferred).
  ComponentRegistry::Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::_anchorMin)
      .Field("anchorMax", &RectTransform::_anchorMax)
      .Field("pivot", &RectTransform::_pivot)
      .Field("sizeDelta", &RectTransform::_sizeDelta)
      .Property<Vec2>(
          "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
          [](RectTransform& r, Vec2 v) { r.SetAnchoredPositionDeferred(v); });

  // sortingOrder is what UISystem::Canvases sorts by first. The tie-breaking creation number is
  // left out of the fields because UISystem::RegisterCanvas hands it out at run time.
  ComponentRegistry::Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder);
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // A mask has no fields to set: the area it clips to is the rect of the RectTransform on the same
  // object, and it works as long as it is present and enabled. The alias lets assets that say
  // "RectMask2D" get this same kind.
  ComponentRegistry::Register<RectMask>("RectMask").Alias("RectMask2D");

  // The builder is kept in a named variable because GraphicFields takes a non-const reference,
  // which cannot bind to the temporary that Register returns. The same pattern serves the other
  // kinds with shared fields below.
  auto image = ComponentRegistry::Register<Image>("Image");
  GraphicFields(image);
  image.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);

  auto text = ComponentRegistry::Register<Text>("Text");
  GraphicFields(text);
  // outlineWidth and shadowOffset are in canvas units and are copied unscaled into the draw item,
  // whose `scale` turns them into pixels.
  text.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("alignment", &Text::alignment)
      .Field("overflow", &Text::overflow)
      .Field("wordWrap", &Text::wordWrap)
      .Field("richText", &Text::richText)
      .Field("spriteAsset", &Text::spriteAsset)
      .Field("tintSprites", &Text::tintSprites)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset);

  // Button registers nothing beyond the shared Selectable fields.
  auto button = ComponentRegistry::Register<Button>("Button");
  SelectableFields(button);

  ComponentRegistry::Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  auto toggle = ComponentRegistry::Register<Toggle>("Toggle");
  SelectableFields(toggle);
  // isOn and group go through Toggle's accessors instead of member pointers, so the toggle handles
  // the change itself. isOn uses the setter without notification, so loading or cloning a toggle
  // is kept apart from a user switching it. An unset group reference arrives at SetGroup as a null
  // pointer.
  toggle.Field("graphic", &Toggle::graphic)
      .Property<bool>(
          "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); })
      .Property<Ref<ToggleGroup>>(
          "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.group()); },
          [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.get()); });

  auto scroll = ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ScrollFields(scroll);
  auto list = ComponentRegistry::Register<RecyclingScroller>("RecyclingScroller");
  ScrollFields(list);
  list.Field("spacing", &RecyclingScroller::spacing).Field("padding", &RecyclingScroller::padding);
  auto paged = ComponentRegistry::Register<PagedScrollView>("PagedScrollView");
  ScrollFields(paged);
  // These are the extra settings of the paged kind; content, viewport and the movement settings
  // have already been added by ScrollFields.
  paged.Field("snapTime", &PagedScrollView::snapTime)
      .Field("swipeVelocity", &PagedScrollView::swipeVelocity)
      .Field("swipeFraction", &PagedScrollView::swipeFraction);
}

}  // namespace eng
