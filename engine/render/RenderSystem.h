// RenderSystem: builds the frame's DrawList from the scene — sprites, particles, and whatever the
// registered collectors add (tile layers, UI canvases) — in hierarchy order, culled and sorted.
// Depends on core, DrawList, Camera, SpriteRenderer, ParticleSystem.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace eng {

class Camera;
class Component;
class GameObject;
class SpriteRenderer;
class ParticleSystem;
class RenderSystem;
class Transform;

/// Helper given to collectors while the draw list is built: the camera's view and the list.
class DrawBuilder {
 public:
  DrawBuilder(DrawList& list, const Camera* camera, double time);

  /// The camera of this frame (nullptr: no world view; world items are skipped).
  const Camera* camera() const { return _camera; }
  /// Visible world rectangle (empty without a camera).
  Rect view() const { return _view; }
  /// Design pixels per world unit.
  float pixelsPerUnit() const { return _ppu; }
  /// World point to design pixels.
  Vec2 ToScreen(Vec2 world) const;
  /// Game time of the frame (for animated looks such as the glow pulse), seconds.
  double time() const { return _time; }

  /// The hierarchy order of the object being visited.
  std::uint32_t sequence() const { return _sequence; }
  void SetSequence(std::uint32_t s) { _sequence = s; }

  /// Adds an item (its sequence is set to the current one when left 0).
  void Add(DrawItem item);
  /// Adds a text block and returns its index for DrawItem::text.
  int AddText(TextBlock block);

  /// Adds a sprite frame "atlas/frame" as a screen-space quad (UI images). False when unknown.
  bool AddScreenSprite(const std::string& sprite, Rect rectTopLeft, Color color, int sortLayer, int sortOrder,
                       std::uint64_t sourceId, bool preserveAspect = false);
  /// Where a transform is drawn this frame: between its last two fixed-step positions when it moved
  /// only in fixed steps (see RenderSystem), else where it is.
  Vec3 DrawnPosition(const Transform& transform) const;
  void SetMotion(const RenderSystem* system) { _motion = system; }
  /// Adds a 9-slice sprite stretched over a screen rectangle (UI panels, buttons).
  bool AddScreenSliced(const std::string& sprite, Rect rectTopLeft, Color color, int sortLayer, int sortOrder,
                       std::uint64_t sourceId, float borderScale = 1.0f);

  DrawList& list() { return _list; }

 private:
  DrawList& _list;
  const Camera* _camera;
  Rect _view{};
  float _ppu = 64.0f;
  Vec2 _center{};
  double _time = 0;
  std::uint32_t _sequence = 0;
  const RenderSystem* _motion = nullptr;
};

/// What a collector did with a component.
enum class CollectResult {
  NotMine,       ///< not a kind this collector draws
  Drawn,         ///< drawn; keep visiting the object's children
  DrawnSubtree,  ///< drew the object and its whole subtree (e.g. a UI canvas); skip the children
};

/// Builds the draw list once per frame (EngineSystem::OnRender). The front end adds this system;
/// headless runs without a renderer never pay for it. Main thread only.
class RenderSystem : public EngineSystem {
 public:
  /// A collector is asked for every component of every active object in hierarchy order.
  using Collector = std::function<CollectResult(Component&, DrawBuilder&)>;

  RenderSystem();

  void OnRender() override;
  /// Records where the drawn objects are after the step (the physics step runs before).
  void OnFixedStep() override;
  void OnObjectDestroyed(GameObject* object) override;
  int Order() const override { return 100; }

  /// Smooth motion: an object moved in fixed steps (0.02 s) is drawn between its last two step
  /// positions, by how far the frame's time has run past the last step, so frames at any rate show it
  /// moving on, never stepping back or standing still. An object that also moved outside the steps
  /// (a tween, a teleport in Update) or jumped more than a few units in one step is drawn where it is.
  /// Sprites, particles and the camera rig's target use it.
  Vec3 DrawnPosition(const Transform& transform) const;

  /// Builds the list now (OnRender calls it; screenshots call it directly).
  void Build();
  /// The list of the last frame.
  const DrawList& drawList() const { return _list; }

  /// Adds a collector for another module's components (tile layers, canvases).
  void AddCollector(Collector collector) { _collectors.push_back(std::move(collector)); }
  /// Collectors every new RenderSystem starts with (modules register theirs once at start-up).
  static void RegisterDefaultCollector(Collector collector);

  /// An overlay adds items after the scene walk (e.g. the UI canvases, which keep their own order).
  using Overlay = std::function<void(DrawBuilder&)>;
  void AddOverlay(Overlay overlay) { _overlays.push_back(std::move(overlay)); }

  /// Adds a sprite renderer's item(s): culled, mirrored, tiled or sliced, glow included.
  static void CollectSprite(SpriteRenderer& sprite, DrawBuilder& builder);
  /// Adds one item per live particle.
  static void CollectParticles(ParticleSystem& particles, DrawBuilder& builder);

 private:
  void Visit(GameObject* go, DrawBuilder& builder, std::uint32_t& sequence);

  struct Motion {
    Vec3 previous, current;
    std::uint64_t step = 0;  // the fixed step that recorded `current`
  };
  std::unordered_map<const Transform*, Motion> _motions;
  std::uint64_t _step = 0;

  DrawList _list;
  std::vector<Collector> _collectors;
  std::vector<Overlay> _overlays;
};

}  // namespace eng
