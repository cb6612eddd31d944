// Toggle and ToggleGroup: on/off switches, optionally exclusive within a group.
// Depends on Selectable and Event.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class ToggleGroup;

/// An on/off switch. A click flips it (when interactable); `graphic` (the check mark) is enabled
/// exactly while it is on. Main thread only.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  std::string KindName() const override { return "Toggle"; }

  /// Raised with the new value whenever isOn changes through SetIsOn or a click.
  Event<bool> onValueChanged;
  /// Shown while on.
  Ref<Graphic> graphic;

  bool isOn() const { return _isOn; }
  /// Changes the value; raises onValueChanged when it changed. In a group that does not allow switching
  /// off, turning the only "on" toggle off is refused.
  void SetIsOn(bool value);
  /// Changes the value without raising onValueChanged (initialising a panel from stored settings).
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const { return _group.get(); }
  /// Joins a group (nullptr leaves it). Joining while on turns the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void UpdateGraphic();
  bool _isOn = false;
  Ref<ToggleGroup> _group;
};

/// Keeps at most one of its toggles on. Main thread only.
class ToggleGroup : public Component {
 public:
  std::string KindName() const override { return "ToggleGroup"; }

  /// Whether the "on" toggle may be clicked off, leaving none on.
  bool allowSwitchOff = false;

  /// Active toggles of the group, in joining order.
  std::vector<Toggle*> toggles() const;
  /// Whether any toggle of the group is on.
  bool AnyTogglesOn() const;
  /// Turns every toggle off (allowed even when allowSwitchOff is false).
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool sendCallback);
  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace eng
